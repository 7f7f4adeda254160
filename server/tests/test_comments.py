import threading

from harness import ServerCase, comment_body


class Comments(ServerCase):
    server_args = ("--max-comments", "30")

    def new_share(self):
        slug = self.create_share()["slug"]
        return slug, f"/v1/files/{slug}/annotations/"

    def test_add_edit_delete_with_right_and_wrong_tokens(self):
        slug, base = self.new_share()
        status, _, added = self.server.request(
            "POST", base, comment_body("c1", authorName="Ann", createdAt=1765000000000))
        self.assertEqual(status, 201, added)
        a = added["annotation"]
        self.assertEqual(
            (a["id"], a["authorName"], a["authorId"], a["quote"], a["createdAt"], a["detached"]),
            ("c1", "Ann", None, "three", 1765000000000, False))
        token = added["writeToken"]
        path = base + "c1/"

        # The token with its last character changed (to one it is not).
        altered = token[:-1] + ("B" if token.endswith("A") else "A")
        for wrong in [{}, {"writeToken": ""}, {"writeToken": altered}, {"writeToken": 5}]:
            self.assert_failure(self.server.request("PATCH", path, dict(wrong, text="hijack")), 403)
            self.assert_failure(self.server.request("DELETE", path, wrong), 403)

        status, _, edited = self.server.request("PATCH", path, {"text": "Fixed wording", "writeToken": token})
        self.assertEqual(status, 200, edited)
        self.assertEqual(edited["annotation"]["text"], "Fixed wording")
        self.assertGreaterEqual(edited["annotation"]["updatedAt"], edited["annotation"]["createdAt"])

        self.assert_failure(self.server.request("PATCH", base + "nope/", {"text": "x", "writeToken": token}), 404)
        self.assertEqual(self.server.request("DELETE", path, {"writeToken": token})[0], 200)
        self.assert_failure(self.server.request("DELETE", path, {"writeToken": token}), 404)
        _, _, got = self.server.request("GET", f"/v1/files/{slug}/")
        self.assertEqual(got["file"]["annotations"], [])

    def test_comment_on_unknown_share_is_404(self):
        self.assert_failure(self.server.request(
            "POST", "/v1/files/AAAAAAAAAAAAAAAAAAAAAA/annotations/", comment_body("x")), 404)

    def test_same_id_twice_is_refused(self):
        _, base = self.new_share()
        self.assertEqual(self.server.request("POST", base, comment_body("dup"))[0], 201)
        self.assert_failure(self.server.request("POST", base, comment_body("dup")), 409)

    def test_invalid_comments_are_refused_with_a_reason(self):
        _, base = self.new_share()
        text_anchor = comment_body("x")["anchor"]
        cases = [
            (comment_body("a", text=""), "text"),
            (comment_body("a", text="   \n"), "text"),
            (comment_body("a", text="x" * 10001), "text"),
            (comment_body("a", anchor=None), "anchor"),
            (comment_body("a", anchor={"kind": "point", "x": 0.5}), "anchor"),
            (comment_body("a", anchor=dict(text_anchor, side="left")), "anchor"),
            (comment_body("a", anchor=dict(text_anchor, startColumn="1")), "anchor"),
            (comment_body("a", anchor={"kind": "point", "x": 0, "y": 0, "n": [[[[[1]]]]]}), "anchor"),
            (comment_body("a", quote=7), "quote"),
            (comment_body("a/b"), "id"),
            ({k: v for k, v in comment_body("a").items() if k != "id"}, "id"),
        ]
        for body, word in cases:
            status, _, reply = self.server.request("POST", base, body)
            self.assertEqual(status, 400, body)
            self.assertIn(word, reply["message"])
        status, _, ok = self.server.request("POST", base, comment_body("long", text="é" * 10000))
        self.assertEqual(status, 201)
        self.assertEqual(ok["annotation"]["diffType"], "text")

    def test_edit_needs_text(self):
        _, base = self.new_share()
        _, _, added = self.server.request("POST", base, comment_body("t1"))
        self.assert_failure(self.server.request(
            "PATCH", base + "t1/", {"text": "", "writeToken": added["writeToken"]}), 400)

    def test_comment_limit_per_share(self):
        _, base = self.new_share()
        for i in range(30):
            self.assertEqual(self.server.request("POST", base, comment_body(f"n{i}"))[0], 201)
        self.assert_failure(self.server.request("POST", base, comment_body("one-too-many")), 409)

    def test_concurrent_writers_lose_nothing(self):
        slug, base = self.new_share()
        acked, failed = [], []
        lock = threading.Lock()

        def writer(n):
            for i in range(10):
                cid = f"w{n}-{i}"
                status, _, _ = self.server.request("POST", base, comment_body(cid, text=f"from {n}"))
                with lock:
                    (acked if status == 201 else failed).append((cid, status))

        # 20 writers x 10 comments against a limit of 30: exactly 30 get in, the rest are refused.
        threads = [threading.Thread(target=writer, args=(n,)) for n in range(20)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(len(acked), 30)
        self.assertTrue(all(status == 409 for _, status in failed), failed[:3])
        _, _, got = self.server.request("GET", f"/v1/files/{slug}/")
        self.assertEqual(sorted(a["id"] for a in got["file"]["annotations"]), sorted(c for c, _ in acked))


class ConcurrentWriters(ServerCase):
    def test_twenty_threads_adding_and_editing(self):
        slug = self.create_share()["slug"]
        base = f"/v1/files/{slug}/annotations/"
        acked = {}
        lock = threading.Lock()

        def writer(n):
            for i in range(15):
                cid = f"w{n}-{i}"
                status, _, reply = self.server.request("POST", base, comment_body(cid))
                if status != 201:
                    continue
                status, _, _ = self.server.request(
                    "PATCH", base + cid + "/", {"text": f"edited {cid}", "writeToken": reply["writeToken"]})
                with lock:
                    acked[cid] = status == 200

        threads = [threading.Thread(target=writer, args=(n,)) for n in range(20)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(len(acked), 300)
        _, _, got = self.server.request("GET", f"/v1/files/{slug}/")
        stored = {a["id"]: a["text"] for a in got["file"]["annotations"]}
        self.assertEqual(set(stored), set(acked))
        for cid, edit_acked in acked.items():
            if edit_acked:
                self.assertEqual(stored[cid], f"edited {cid}")
