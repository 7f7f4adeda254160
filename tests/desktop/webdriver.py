"""A small WebDriver client over plain HTTP for WebKitWebDriver driving the Juxtra host."""
import base64
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


class Driver:
    """Starts WebKitWebDriver and one session running the given host executable."""

    def __init__(self, binary, env=None, args=()):
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.proc = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.port}", "--replace-on-new-session"],
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=None if os.environ.get("JUXTRA_E2E_DEBUG") else subprocess.DEVNULL,
        )
        deadline = time.time() + 20
        while True:
            try:
                self._call("GET", "/status")
                break
            except (OSError, WebDriverError):
                if time.time() > deadline:
                    self.quit()
                    raise
                time.sleep(0.1)
        caps = {"webkitgtk:browserOptions": {"binary": binary, "args": list(args)}}
        reply = self._call("POST", "/session", {"capabilities": {"alwaysMatch": caps}}, timeout=60)
        self.session = reply["sessionId"]

    def _call(self, method, path, body=None, timeout=30):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method)
        req.add_header("Content-Type", "application/json")
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                payload = json.loads(r.read() or b"{}")
        except urllib.error.HTTPError as e:
            payload = json.loads(e.read() or b"{}")
            raise WebDriverError(payload.get("value", payload)) from None
        return payload.get("value", payload) if path != "/session" else payload["value"]

    def cmd(self, method, path, body=None, timeout=30):
        return self._call(method, f"/session/{self.session}{path}", body, timeout)

    def run(self, script, *args):
        return self.cmd("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args, timeout=60):
        """`script` is an async function body; its returned value is the result."""
        wrapped = (
            "const done = arguments[arguments.length - 1];"
            f"(async (...args) => {{ {script} }})(...Array.from(arguments).slice(0, -1))"
            ".then((v) => done({ok: v}), (e) => done({error: String(e && e.message)}));"
        )
        return self.cmd("POST", "/execute/async", {"script": wrapped, "args": list(args)}, timeout)

    def navigate(self, url):
        self.cmd("POST", "/url", {"url": url})

    def screenshot(self, path):
        png = base64.b64decode(self.cmd("GET", "/screenshot"))
        with open(path, "wb") as f:
            f.write(png)
        return path

    def wait_for(self, script, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.run(script)
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"timed out waiting for: {script}")

    def quit(self):
        try:
            if getattr(self, "session", None):
                self._call("DELETE", f"/session/{self.session}", timeout=15)
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
