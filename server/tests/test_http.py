import gzip
import http.client
import os
import tempfile

from harness import ServerCase, comment_body, share_body


def make_site():
    root = tempfile.mkdtemp(prefix="jx-site-")
    site = os.path.join(root, "site")
    files = {
        "index.html": b"<!doctype html><title>home</title>",
        "pdf/index.html": b"<!doctype html><title>pdf</title>",
        "_app/immutable/start.mjs": b"export const a = 1;",
        "engine.wasm": b"\0asm\1\0\0\0",
        "tesseract/eng.traineddata.gz": gzip.compress(b"trained data"),
        "style.css": b"body{}",
    }
    for name, data in files.items():
        path = os.path.join(site, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    with open(os.path.join(root, "secret.txt"), "w") as f:
        f.write("secret")
    os.symlink(os.path.join(root, "secret.txt"), os.path.join(site, "leak.txt"))
    return site, files


SITE, SITE_FILES = make_site()


class StaticSite(ServerCase):
    server_args = ("--site", SITE)

    def test_files_are_served_with_their_types(self):
        cases = [
            ("/", "text/html", "index.html"),
            ("/pdf/", "text/html", "pdf/index.html"),
            ("/_app/immutable/start.mjs", "text/javascript", "_app/immutable/start.mjs"),
            ("/engine.wasm", "application/wasm", "engine.wasm"),
            ("/tesseract/eng.traineddata.gz", "application/gzip", "tesseract/eng.traineddata.gz"),
            ("/style.css", "text/css", "style.css"),
        ]
        for path, ctype, name in cases:
            status, headers, body = self.server.request(
                "GET", path, headers={"Accept-Encoding": "gzip, deflate, br"})
            self.assertEqual(status, 200, path)
            self.assertTrue(headers["content-type"].startswith(ctype), (path, headers))
            self.assertNotIn("content-encoding", headers, path)
            self.assertEqual(body, SITE_FILES[name], path)

    def test_route_without_slash_redirects(self):
        status, headers, _ = self.server.request("GET", "/pdf")
        self.assertEqual((status, headers.get("location")), (301, "/pdf/"))

    def test_unknown_and_escaping_paths_are_404(self):
        for path in ["/nope/", "/missing.js", "/index.html/", "/../secret.txt", "/%2e%2e/secret.txt",
                     "/pdf/..%2f..%2fsecret.txt", "/leak.txt", "/%00index.html", "//etc/passwd"]:
            conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
            conn.putrequest("GET", path, skip_accept_encoding=True)
            conn.endheaders()
            res = conn.getresponse()
            body = res.read()
            conn.close()
            self.assertIn(res.status, (400, 404), path)
            self.assertNotIn(b"secret", body, path)

    def test_unknown_api_path_is_json_404(self):
        self.assert_failure(self.server.request("GET", "/v1/nothing/"), 404)
        self.assert_failure(self.server.request("DELETE", "/v1/files/"), 404)


class BadInput(ServerCase):
    server_args = ("--max-share-bytes", str(1 << 20))

    def test_malformed_or_mistyped_bodies(self):
        slug = self.create_share()["slug"]
        targets = [("POST", "/v1/files/"), ("PUT", f"/v1/files/{slug}/"),
                   ("POST", f"/v1/files/{slug}/annotations/")]
        for method, path in targets:
            for raw, ctype, status in [(b"{nope", "application/json", 400),
                                       (b"[1,2]", "application/json", 400),
                                       (b"\xff\xfe{}", "application/json", 400),
                                       (b'{"a":1}', "text/plain", 415)]:
                reply = self.server.request(method, path, raw=raw, headers={"Content-Type": ctype})
                self.assert_failure(reply, status)

    def test_oversized_bodies_are_413(self):
        slug = self.create_share()["slug"]
        big_share = share_body(original="x" * (1 << 20))
        status, _, body = self.server.request("POST", "/v1/files/", big_share)
        self.assertEqual(status, 413)
        self.assertIn("1 MiB", body["message"])
        big_comment = comment_body("big", text="y" * 70000)
        status, _, body = self.server.request("POST", f"/v1/files/{slug}/annotations/", big_comment)
        self.assertEqual(status, 413)
        self.assertIn("64 KiB", body["message"])
        # Beyond what the server reads at all.
        status, _, body = self.server.request(
            "POST", "/v1/files/", raw=b"x" * (30 << 20), headers={"Content-Type": "application/json"})
        self.assertEqual(status, 413)
        self.assertFalse(body["success"])


class Cors(ServerCase):
    server_args = ("--allow-origin", "https://juxtra.example")

    def test_allowed_origins_get_the_header_and_a_preflight(self):
        for origin in ["app://localhost", "https://juxtra.example", self.server.origin]:
            status, headers, _ = self.server.request(
                "OPTIONS", "/v1/files/", headers={"Origin": origin,
                                                  "Access-Control-Request-Method": "POST"})
            self.assertEqual(status, 204, origin)
            self.assertEqual(headers["access-control-allow-origin"], origin)
            for method in ["GET", "POST", "PUT", "PATCH", "DELETE"]:
                self.assertIn(method, headers["access-control-allow-methods"])
            self.assertIn("Content-Type", headers["access-control-allow-headers"])
            status, headers, body = self.server.request(
                "POST", "/v1/files/", share_body(), headers={"Origin": origin})
            self.assertEqual(status, 201)
            self.assertEqual(headers["access-control-allow-origin"], origin)
            # Errors carry the header too, so the page can read the message.
            status, headers, _ = self.server.request(
                "GET", "/v1/files/AAAAAAAAAAAAAAAAAAAAAA/", headers={"Origin": origin})
            self.assertEqual((status, headers["access-control-allow-origin"]), (404, origin))

    def test_other_origins_are_refused(self):
        evil = "https://evil.example"
        status, headers, _ = self.server.request(
            "OPTIONS", "/v1/files/", headers={"Origin": evil, "Access-Control-Request-Method": "POST"})
        self.assertEqual(status, 403)
        self.assertNotIn("access-control-allow-origin", headers)
        self.assert_failure(self.server.request("POST", "/v1/files/", share_body(),
                                                headers={"Origin": evil}), 403)
        slug = self.create_share()["slug"]
        self.assert_failure(self.server.request("POST", f"/v1/files/{slug}/annotations/",
                                                comment_body("e"), headers={"Origin": evil}), 403)
        status, headers, _ = self.server.request("GET", f"/v1/files/{slug}/", headers={"Origin": evil})
        self.assertEqual(status, 200)
        self.assertNotIn("access-control-allow-origin", headers)
