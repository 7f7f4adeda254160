"""Starts juxtra-server on a free loopback port with its own data folder and talks to it."""

import http.client
import json
import os
import shutil
import signal
import subprocess
import tempfile
import unittest

BINARY = os.environ.get("JUXTRA_SERVER_BIN", "")


class Server:
    def __init__(self, data_dir, args=(), env=None):
        self.data_dir = data_dir
        full_env = dict(os.environ)
        full_env.update(env or {})
        self.proc = subprocess.Popen(
            [BINARY, "--listen", "127.0.0.1:0", "--data", data_dir, *args],
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            env=full_env,
            text=True,
        )
        line = self.proc.stdout.readline()
        if not line.startswith("juxtra-server listening on http://"):
            self.proc.kill()
            raise RuntimeError("server did not start: " + line + self.proc.stderr.read())
        self.origin = line.split(" on ")[1].strip()
        self.port = int(self.origin.rsplit(":", 1)[1])

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()
        self.proc.stderr.close()

    def kill9(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self.proc.stdout.close()
        self.proc.stderr.close()

    def request(self, method, path, body=None, headers=None, raw=None, timeout=120):
        """Returns (status, headers, parsed JSON or raw bytes)."""
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        h = dict(headers or {})
        data = raw
        if body is not None:
            data = json.dumps(body).encode()
            h.setdefault("Content-Type", "application/json")
        try:
            conn.request(method, path, body=data, headers=h)
            res = conn.getresponse()
            payload = res.read()
            hdrs = {k.lower(): v for k, v in res.getheaders()}
        finally:
            conn.close()
        if hdrs.get("content-type", "").startswith("application/json"):
            payload = json.loads(payload)
        return res.status, hdrs, payload


def share_body(**extra):
    body = {
        "language": "plaintext",
        "original": "one\ntwo\n",
        "modified": "one\nthree\n",
        "expires": "w",
        "pathname": "/",
    }
    body.update(extra)
    return body


def comment_body(cid, text="Looks wrong", **extra):
    body = {
        "id": cid,
        "diffType": "text",
        "anchor": {
            "kind": "text",
            "side": "modified",
            "startLineNumber": 2,
            "startColumn": 1,
            "endLineNumber": 2,
            "endColumn": 6,
        },
        "quote": "three",
        "text": text,
        "createdAt": 1765000000000,
    }
    body.update(extra)
    return body


class ServerCase(unittest.TestCase):
    """One server per test class; `start` adds more (restarts) on the same data folder."""

    server_args = ()

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="jx-server-test-")
        cls.data = os.path.join(cls.tmp, "data")
        cls.servers = []
        cls.server = cls.start(args=cls.server_args)

    @classmethod
    def start(cls, args=(), env=None):
        s = Server(cls.data, args=args, env=env)
        cls.servers.append(s)
        return s

    @classmethod
    def tearDownClass(cls):
        for s in cls.servers:
            if s.proc.poll() is None:
                s.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def create_share(self, server=None, **extra):
        server = server or self.server
        status, _, body = server.request("POST", "/v1/files/", share_body(**extra))
        self.assertEqual(status, 201, body)
        return body

    def assert_failure(self, reply, status):
        got_status, _, body = reply
        self.assertEqual(got_status, status, body)
        self.assertIs(body["success"], False)
        self.assertTrue(body["message"].endswith("."), body["message"])
