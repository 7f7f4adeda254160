import os
import sqlite3
import time

from harness import ServerCase, comment_body, share_body

HOUR = 3_600_000


class ShareLifecycle(ServerCase):
    def test_create_then_read_returns_the_content_and_ids(self):
        created = self.create_share(title="Q3 numbers", originalFilename="a.txt", expires="d")
        self.assertEqual(created["_id"], created["slug"])
        self.assertRegex(created["slug"], r"^[A-Za-z0-9_-]{22,}$")
        self.assertGreaterEqual(len(created["writeToken"]), 43)
        self.assertEqual(created["annotationTokens"], {})
        status, headers, body = self.server.request("GET", f"/v1/files/{created['slug']}/")
        self.assertEqual(status, 200)
        f = body["file"]
        self.assertEqual(
            (f["original"], f["modified"], f["title"], f["originalFilename"], f["expires"]),
            ("one\ntwo\n", "one\nthree\n", "Q3 numbers", "a.txt", "d"),
        )
        self.assertNotIn("modifiedFilename", f)
        self.assertEqual(f["expiresAt"] - f["createdAt"], 24 * HOUR)
        self.assertEqual(created["expiresAt"], f["expiresAt"])
        self.assertEqual(f["annotations"], [])

    def test_expiry_codes(self):
        cases = {"h": HOUR, "d": 24 * HOUR, "w": 7 * 24 * HOUR, "m": 30 * 24 * HOUR,
                 "y": 365 * 24 * HOUR, None: 7 * 24 * HOUR}
        for code, length in cases.items():
            body = share_body(expires=code)
            if code is None:
                del body["expires"]
            status, _, created = self.server.request("POST", "/v1/files/", body)
            self.assertEqual(status, 201)
            _, _, got = self.server.request("GET", f"/v1/files/{created['slug']}/")
            self.assertEqual(got["file"]["expiresAt"] - got["file"]["createdAt"], length, code)
        never = self.create_share(expires="n")
        self.assertIsNone(never["expiresAt"])

    def test_created_comments_get_their_own_tokens(self):
        comment = {"id": "c-1", "diffType": "pdf", "anchor": {"kind": "point", "x": 0.5, "y": 0.25},
                   "text": "Logo moved", "authorName": "Anonymous"}
        created = self.create_share(annotations=[comment])
        self.assertEqual(list(created["annotationTokens"]), ["c-1"])
        _, _, got = self.server.request("GET", f"/v1/files/{created['slug']}/")
        [stored] = got["file"]["annotations"]
        self.assertEqual((stored["authorName"], stored["authorId"], stored["detached"]),
                         ("Guest", None, False))
        # The comment's token edits it; the share's token does not.
        path = f"/v1/files/{created['slug']}/annotations/c-1/"
        self.assert_failure(self.server.request(
            "PATCH", path, {"text": "x", "writeToken": created["writeToken"]}), 403)
        status, _, edited = self.server.request(
            "PATCH", path, {"text": "Logo moved left", "writeToken": created["annotationTokens"]["c-1"]})
        self.assertEqual((status, edited["annotation"]["text"]), (200, "Logo moved left"))

    def test_update_needs_the_write_token(self):
        created = self.create_share()
        path = f"/v1/files/{created['slug']}/"
        new = share_body(modified="changed", expires="h")
        self.assert_failure(self.server.request("PUT", path, new), 403)
        self.assert_failure(self.server.request("PUT", path, dict(new, writeToken="x" * 43)), 403)
        self.assert_failure(self.server.request("PUT", path, dict(new, writeToken=created["slug"])), 403)
        self.assert_failure(
            self.server.request("PUT", "/v1/files/AAAAAAAAAAAAAAAAAAAAAA/",
                                dict(new, writeToken=created["writeToken"])), 404)
        _, _, still = self.server.request("GET", path)
        self.assertEqual(still["file"]["modified"], "one\nthree\n")

        status, _, reply = self.server.request("PUT", path, dict(new, writeToken=created["writeToken"]))
        self.assertEqual(status, 200, reply)
        self.assertEqual((reply["slug"], reply["_id"], reply["annotationTokens"]),
                         (created["slug"], created["slug"], {}))
        _, _, got = self.server.request("GET", path)
        self.assertEqual((got["file"]["modified"], got["file"]["expires"]), ("changed", "h"))
        self.assertEqual(got["file"]["expiresAt"] - got["file"]["updatedAt"], HOUR)

    def test_update_keeps_the_comments(self):
        created = self.create_share()
        path = f"/v1/files/{created['slug']}/"
        self.assertEqual(self.server.request("POST", path + "annotations/", comment_body("k1"))[0], 201)
        self.server.request("PUT", path, share_body(original="new", writeToken=created["writeToken"],
                                                    annotations=[]))
        _, _, got = self.server.request("GET", path)
        self.assertEqual([a["id"] for a in got["file"]["annotations"]], ["k1"])

    def test_unknown_ids_answer_404(self):
        for path in ["/v1/files/AAAAAAAAAAAAAAAAAAAAAA/", "/v1/files/bad*id/", "/v1/files/x/y/"]:
            status, _, body = self.server.request("GET", path)
            self.assertEqual(status, 404, path)
            self.assertFalse(body["success"])

    def test_bad_share_content_is_refused_with_a_reason(self):
        cases = [
            ({"expires": "x"}, "expires"),
            ({"expires": 3}, "expires"),
            ({"original": None}, "original"),
            ({"modified": 12}, "modified"),
            ({"language": ""}, "language"),
            ({"pathname": ["/"]}, "pathname"),
            ({"title": "t" * 201}, "title"),
            ({"originalFilename": "f" * 256}, "originalFilename"),
            ({"annotations": {"id": "x"}}, "annotations"),
            ({"annotations": [{"id": "a", "text": "t", "anchor": {"kind": "line"}}]}, "anchor"),
            ({"annotations": [{"id": "a/b", "text": "t",
                               "anchor": {"kind": "point", "x": 0, "y": 0}}]}, "id"),
        ]
        for extra, word in cases:
            status, _, body = self.server.request("POST", "/v1/files/", share_body(**extra))
            self.assertEqual(status, 400, extra)
            self.assertIn(word, body["message"], extra)
        # 200 characters is allowed, however many bytes they take.
        self.assertEqual(self.server.request("POST", "/v1/files/", share_body(title="é" * 200))[0], 201)


class Expiry(ServerCase):
    """Each case starts from a server with the real clock, then restarts it shifted."""

    def db_slugs(self):
        with sqlite3.connect(os.path.join(self.data, "shares.sqlite3")) as db:
            return {row[0] for row in db.execute("SELECT slug FROM shares")}

    def restart_shifted(self, now, offset_ms, args=()):
        now.stop()
        return self.start(args=args, env={"JUXTRA_SERVER_CLOCK_OFFSET_MS": str(offset_ms)})

    def test_expired_share_answers_404_and_is_purged_on_read(self):
        now = self.start()
        hour = self.create_share(now, expires="h")
        year = self.create_share(now, expires="y")
        path = f"/v1/files/{hour['slug']}/"
        self.assertEqual(now.request("POST", path + "annotations/", comment_body("e1"))[0], 201)
        later = self.restart_shifted(now, 2 * HOUR)
        self.assertIn(hour["slug"], self.db_slugs())
        self.assert_failure(later.request("GET", path), 404)
        self.assertNotIn(hour["slug"], self.db_slugs())
        self.assert_failure(later.request("GET", path), 404)
        self.assertEqual(later.request("GET", f"/v1/files/{year['slug']}/")[0], 200)
        later.stop()

    def test_writes_to_an_expired_share_answer_404(self):
        now = self.start()
        created = self.create_share(now, expires="h")
        path = f"/v1/files/{created['slug']}/"
        later = self.restart_shifted(now, HOUR + 1000)
        self.assert_failure(later.request("POST", path + "annotations/", comment_body("z")), 404)
        self.assert_failure(later.request(
            "PUT", path, share_body(writeToken=created["writeToken"])), 404)
        self.assertNotIn(created["slug"], self.db_slugs())
        later.stop()

    def test_sweep_removes_expired_shares_without_a_read(self):
        now = self.start()
        hour = self.create_share(now, expires="h")
        never = self.create_share(now, expires="n")
        later = self.restart_shifted(now, 5 * 366 * 24 * HOUR, args=["--sweep", "1"])
        deadline = time.time() + 10
        while hour["slug"] in self.db_slugs() and time.time() < deadline:
            time.sleep(0.2)
        slugs = self.db_slugs()
        self.assertNotIn(hour["slug"], slugs)
        self.assertIn(never["slug"], slugs)
        self.assertEqual(later.request("GET", f"/v1/files/{never['slug']}/")[0], 200)
        later.stop()


class Restart(ServerCase):
    def test_share_and_comments_survive_a_restart(self):
        created = self.create_share()
        path = f"/v1/files/{created['slug']}/"
        status, _, added = self.server.request("POST", path + "annotations/", comment_body("r1"))
        self.assertEqual(status, 201)
        self.server.stop()
        again = self.start()
        type(self).server = again
        status, _, got = again.request("GET", path)
        self.assertEqual(status, 200)
        self.assertEqual([a["id"] for a in got["file"]["annotations"]], ["r1"])
        # Tokens still work after the restart.
        self.assertEqual(again.request("PUT", path, share_body(writeToken=created["writeToken"]))[0], 200)
        self.assertEqual(again.request("DELETE", path + "annotations/r1/",
                                       {"writeToken": added["writeToken"]})[0], 200)
