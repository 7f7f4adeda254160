"""End-to-end tests of the Juxtra host executable, driven through WebKitWebDriver.

Run through tests/desktop/run.sh (Xvfb + a private session bus). Environment:
JUXTRA_EXE (the built host).
"""
import base64
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import Driver  # noqa: E402

EXE = os.environ["JUXTRA_EXE"]
SHOTS = os.environ.get("JUXTRA_SHOTS", tempfile.gettempdir())

CSP = (
    "base-uri 'self'; "
    "connect-src 'self' ipc: http://ipc.localhost blob: data: http://127.0.0.1:8787; "
    "default-src 'self'; font-src 'self' data:; form-action 'self'; frame-src 'none'; "
    "img-src 'self' data: blob: https://*.googleusercontent.com; media-src 'self' blob:; "
    "object-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "worker-src 'self' blob:"
)


def visible_windows():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                         capture_output=True, text=True).stdout
    return set(out.split())


def wait_new_window(before, timeout=15):
    # The dialog is the named new window: GTK also maps a 1x1 helper without a
    # name, which can be gone again by the time a key is sent to it.
    deadline = time.time() + timeout
    while time.time() < deadline:
        named = [w for w in visible_windows() - before if window_name(w)]
        if named:
            return max(named, key=int)
        time.sleep(0.1)
    raise AssertionError("no dialog window appeared")


def window_name(window):
    return subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def close_with_key(dialog, key):
    # A key that closes the dialog can close it on its press: the release then
    # meets a window that is gone (BadWindow), which is no failure.
    pressed = subprocess.run(["xdotool", "key", "--window", dialog, key])
    if pressed.returncode != 0 and dialog in visible_windows():
        raise AssertionError(f"could not press {key} in the dialog")


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def minimal_docx(text):
    head = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        z.writestr("[Content_Types].xml", head +
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels", head +
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
        z.writestr("word/document.xml", head +
                   '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
                   f'<w:body><w:p><w:r><w:t>{text}</w:t></w:r></w:p></w:body></w:document>')
    return buf.getvalue()


class HostWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="jx-desktop-", ignore_cleanup_errors=True)
        root = cls.tmp.name
        cls.home = os.path.join(root, "home")
        cls.config = os.path.join(root, "config")
        cls.data = os.path.join(root, "data")
        for d in (cls.home, cls.config, cls.data):
            os.makedirs(d)
        cls.reveal_log = os.path.join(root, "reveal.log")
        cls.stand_in = subprocess.Popen(
            [sys.executable, os.path.join(os.path.dirname(__file__), "file_manager_stand_in.py"),
             cls.reveal_log])
        deadline = time.time() + 10
        while not os.path.exists(cls.reveal_log + ".ready"):
            if time.time() > deadline:
                raise RuntimeError("file manager stand-in did not start")
            time.sleep(0.05)
        # A stand-in default handler for web and mail addresses that records what it is given.
        cls.opened_log = os.path.join(root, "opened.log")
        recorder = cls.recorder = os.path.join(root, "record-url.sh")
        with open(recorder, "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{cls.opened_log}'\n")
        os.chmod(recorder, 0o755)
        apps = os.path.join(cls.data, "applications")
        os.makedirs(apps)
        with open(os.path.join(apps, "jx-recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                    f"Exec={recorder} %u\n"
                    "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;"
                    "x-scheme-handler/tel;\n")
        with open(os.path.join(cls.config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n" + "".join(
                f"x-scheme-handler/{s}=jx-recorder.desktop\n" for s in ("http", "https", "mailto")))
        env = dict(os.environ, HOME=cls.home, XDG_CONFIG_HOME=cls.config, XDG_DATA_HOME=cls.data,
                   XDG_CACHE_HOME=os.path.join(root, "cache"), NO_AT_BRIDGE="1")
        cls.driver = Driver(EXE, env=env)
        cls.driver.wait_for("return document.readyState === 'complete'")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.stand_in.terminate()
        cls.stand_in.wait()
        cls.tmp.cleanup()

    def raw_fetch(self, address, options):
        """A fetch to the command scheme as any page script could send it."""
        return self.driver.run_async(
            f"const r = await fetch({json.dumps(address)}, {options});"
            "return [r.status, r.headers.get('content-type'), await r.text()];")["ok"]

    def invoke(self, command, payload="undefined", headers="undefined"):
        """Calls a host command from the page; returns {'ok': value} or {'error': text}."""
        return self.driver.run_async(
            f"const r = await window.__JUXTRA_HOST__.invoke({json.dumps(command)}, {payload}, {headers});"
            "return r instanceof Uint8Array ? {bytes: Array.from(r.slice(0, 8)), length: r.length} : r;")

    def go_home(self):
        self.driver.navigate("app://localhost/")
        # Hydrated on the home page: no late client-side navigation of its own
        # can then overtake the next page a test opens.
        self.driver.wait_for("return location.pathname === '/' && document.readyState === 'complete'"
                             " && document.documentElement.hasAttribute('data-jx-ready')")

    def test_window_shows_the_shell(self):
        d = self.driver
        d.wait_for("return document.title !== ''")
        self.assertTrue(d.run(
            "return !!document.querySelector('header, [class*=appbar], [role=banner], nav')"))
        shot = d.screenshot(os.path.join(SHOTS, "juxtra-desktop-shell.png"))
        colours = int(subprocess.run(["identify", "-format", "%k", shot],
                                     capture_output=True, text=True, check=True).stdout)
        self.assertGreater(colours, 16, "the window looks blank")

        # The native window carries the page's title.
        title = d.run("return document.title")
        deadline = time.time() + 5
        names = []
        while time.time() < deadline and title not in names:
            names = subprocess.run(["sh", "-c", "for w in $(xdotool search --onlyvisible --name ''); "
                                    "do xdotool getwindowname $w; done"],
                                   capture_output=True, text=True).stdout.splitlines()
            time.sleep(0.1)
        self.assertIn(title, names)

        rect = d.cmd("GET", "/window/rect")
        self.assertEqual((rect["width"], rect["height"]), (1280, 800))
        d.cmd("POST", "/window/rect", {"width": 500, "height": 300})
        rect = d.cmd("GET", "/window/rect")
        self.assertEqual((rect["width"], rect["height"]), (900, 560))
        d.cmd("POST", "/window/rect", {"width": 1280, "height": 800})

    def test_host_object_is_injected_and_frozen(self):
        host = self.driver.run(
            "const h = window.__JUXTRA_HOST__;"
            "return {desktop: h.desktop, platform: h.platform, version: h.version,"
            " frozen: Object.isFrozen(h), invoke: typeof h.invoke,"
            " replaced: (() => { try { window.__JUXTRA_HOST__ = 1; } catch (e) {} return window.__JUXTRA_HOST__ === h; })()};")
        self.assertEqual(host, {"desktop": True, "platform": "linux", "version": "1.0.0",
                                "frozen": True, "invoke": "function", "replaced": True})

    def test_policy_header_and_inline_scripts_refused(self):
        d = self.driver
        reply = d.run_async("const r = await fetch('/'); return r.headers.get('content-security-policy');")
        self.assertEqual(reply, {"ok": CSP})
        result = d.run_async(
            "let violation = null;"
            "document.addEventListener('securitypolicyviolation', (e) => { violation = e.violatedDirective; });"
            "const s = document.createElement('script');"
            "s.textContent = 'window.__inlineRan = true;';"
            "document.head.appendChild(s);"
            "await new Promise((r) => setTimeout(r, 300));"
            "return {ran: window.__inlineRan === true, violation};")
        self.assertFalse(result["ok"]["ran"])
        self.assertTrue(result["ok"]["violation"].startswith("script-src"))

    def test_routes_and_fallback_to_index(self):
        d = self.driver
        fetched = d.run_async(
            "const get = async (p) => { const r = await fetch(p); return [r.status, r.headers.get('content-type'), await r.text()]; };"
            "return Promise.all(['/excel/', '/excel/index.html', '/no-such-tool/', '/index.html', '/']"
            ".map(get));")["ok"]
        excel, excel_file, unknown, index, root = fetched
        self.assertEqual(excel, [200, "text/html; charset=utf-8", excel_file[2]])
        self.assertNotEqual(excel[2], index[2])
        self.assertEqual(unknown, [200, "text/html; charset=utf-8", index[2]])
        self.assertEqual(root[2], index[2])

        d.navigate("app://localhost/excel/")
        d.wait_for("return document.readyState === 'complete'")
        self.assertEqual(d.run("return location.href"), "app://localhost/excel/")
        self.assertTrue(d.run("return !!window.__JUXTRA_HOST__"))
        self.go_home()

    def test_command_errors_come_back_as_texts(self):
        cases = [
            ("save_file", "{name: 'a.txt'}", "{'x-file-name': 'a.txt'}", "expected a raw byte body"),
            ("convert_to_pdf", "{}", "{'x-file-name': 'a.docx'}", "expected a raw byte body"),
            ("save_file", "new Uint8Array([1])", "undefined", "missing x-file-name header"),
            ("save_file", "new Uint8Array([1])", "{'x-file-name': 'a%zzb'}", "invalid digit found in string"),
            ("convert_to_pdf", "new Uint8Array([1])", "{'x-file-name': 'notes.txt'}", "unsupported file type .txt"),
            ("convert_to_pdf", "new Blob(['x'])", "{'x-file-name': 'README'}", "unsupported file type ."),
            ("reveal_saved", "{path: '/etc/passwd'}", "undefined", "not a file saved by this session"),
            ("open_url", "{url: 'file:///etc/passwd'}", "undefined", "opening file addresses is not allowed"),
            ("no_such_command", "undefined", "undefined", "unknown command no_such_command"),
        ]
        for command, payload, headers, error in cases:
            with self.subTest(command=command, error=error):
                self.assertEqual(self.invoke(command, payload, headers), {"error": error})
        self.assertEqual(self.invoke("detect_converter"),
                         {"ok": [{"kind": "libreOffice", "label": "LibreOffice"}]})

    def test_save_file_round_trip_through_the_dialog(self):
        d = self.driver
        body = bytes(range(256)) * 4096  # 1 MiB with every byte value
        d.run("window.__saved = undefined; window.__bytes = null;")
        d.run_async(
            "const b64 = arguments[0]; const raw = atob(b64);"
            "const bytes = new Uint8Array(raw.length);"
            "for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);"
            "window.__bytes = bytes; return bytes.length;", base64.b64encode(body).decode())
        before = visible_windows()
        d.run("window.__JUXTRA_HOST__.invoke('save_file', window.__bytes,"
              " {'x-file-name': encodeURIComponent('Vergleich – Übersicht.pdf')})"
              ".then((v) => { window.__saved = {ok: v}; }, (e) => { window.__saved = {error: e.message}; });")
        dialog = wait_new_window(before)
        time.sleep(0.5)
        xdotool("windowfocus", "--sync", dialog)
        close_with_key(dialog, "Return")
        saved = d.wait_for("return window.__saved")
        expected = os.path.join(self.home, "Vergleich – Übersicht.pdf")
        self.assertEqual(saved, {"ok": expected})
        self.assertEqual(read(expected), body)
        prefs = read(os.path.join(self.config, "org.juxtra.app", "prefs.json"), "r")
        self.assertEqual(json.loads(prefs), {"last_save_dir": self.home})
        self.assertTrue(prefs.startswith('{\n  "last_save_dir": '))

        self.assertEqual(self.invoke("reveal_saved", json.dumps({"path": expected})), {"ok": None})
        uri = "file://" + subprocess.run(
            [sys.executable, "-c", "import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))", expected],
            capture_output=True, text=True).stdout.strip()
        self.assertEqual(read(self.reveal_log, "r").splitlines()[-1], f"ShowItems {uri}")

        # A slow file manager does not hold up the window: a later call is answered first.
        with open(self.reveal_log + ".delay", "w") as f:
            f.write("3")
        try:
            order = d.run_async(
                "const order = [];"
                f"const reveal = window.__JUXTRA_HOST__.invoke('reveal_saved', {{path: {json.dumps(expected)}}})"
                ".then(() => order.push('reveal'));"
                "await window.__JUXTRA_HOST__.invoke('open_url', {url: 'file:///x'}).catch(() => order.push('open_url'));"
                "await reveal; return order;", timeout=30)
            self.assertEqual(order, {"ok": ["open_url", "reveal"]})
        finally:
            os.remove(self.reveal_log + ".delay")

        # Cancelling answers null and leaves the preferences alone.
        d.run("window.__saved = undefined;")
        before = visible_windows()
        d.run("window.__JUXTRA_HOST__.invoke('save_file', new Uint8Array([1]), {'x-file-name': 'other.txt'})"
              ".then((v) => { window.__saved = {ok: v}; }, (e) => { window.__saved = {error: e.message}; });")
        dialog = wait_new_window(before)
        time.sleep(0.5)
        xdotool("windowfocus", "--sync", dialog)
        close_with_key(dialog, "Escape")
        self.assertEqual(d.wait_for("return window.__saved"), {"ok": None})
        self.assertEqual(read(os.path.join(self.config, "org.juxtra.app", "prefs.json"), "r"), prefs)
        self.assertFalse(os.path.exists(os.path.join(self.home, "other.txt")))

    def opened(self, count, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.opened_log):
                lines = read(self.opened_log, "r").splitlines()
                if len(lines) >= count:
                    return lines
            time.sleep(0.1)
        return read(self.opened_log, "r").splitlines() if os.path.exists(self.opened_log) else []

    def test_links_for_new_windows_open_in_the_system_handler(self):
        d = self.driver
        self.go_home()
        d.run("document.body.insertAdjacentHTML('beforeend',"
              " '<p><a id=\"ext\" target=\"_blank\" href=\"https://example.com/a?b=1\">ext</a>'"
              " + ' <a id=\"same\" href=\"/csv/\">csv</a></p>');")
        before = len(self.opened(0, timeout=0))
        ext = d.cmd("POST", "/element", {"using": "css selector", "value": "#ext"})
        d.cmd("POST", f"/element/{list(ext.values())[0]}/click", {})
        self.assertEqual(self.opened(before + 1)[before:], ["https://example.com/a?b=1"])
        self.assertEqual(d.run("return location.href"), "app://localhost/")

        self.assertEqual(self.invoke("open_url", "{url: 'mailto:team@example.com'}"), {"ok": None})
        self.assertEqual(self.opened(before + 2)[before + 1:], ["mailto:team@example.com"])
        self.assertEqual(self.invoke("open_url", json.dumps({"url": "tel:+4930123", "with": "jx-recorder.desktop"})),
                         {"ok": None})
        self.assertEqual(self.opened(before + 3)[before + 2:], ["tel:+4930123"])
        before += 1

        same = d.cmd("POST", "/element", {"using": "css selector", "value": "#same"})
        d.cmd("POST", f"/element/{list(same.values())[0]}/click", {})
        d.wait_for("return location.pathname === '/csv/'")
        self.assertEqual(len(self.opened(0, timeout=0)), before + 2)
        self.go_home()

    # ---- a hostile page gets nowhere ----

    def test_open_url_starts_only_installed_handlers(self):
        before = len(self.opened(0, timeout=0))
        for wanted in ("/bin/sh", "sh", "wget", "jx-recorder.desktop --help", self.recorder):
            with self.subTest(with_=wanted):
                self.assertEqual(
                    self.invoke("open_url", json.dumps({"url": "http:", "with": wanted})),
                    {"error": f'"{wanted}" is not an installed application that opens http addresses'})
        status, _, text = self.raw_fetch(
            "ipc://localhost/open_url",
            "{method: 'POST', headers: {'Content-Type': 'application/json'},"
            " body: JSON.stringify({url: 'https://example.com/', with: '/usr/bin/wget'})}")
        self.assertEqual((status, text),
                         (400, '"/usr/bin/wget" is not an installed application that opens https addresses'))
        time.sleep(0.5)
        self.assertEqual(len(self.opened(0, timeout=0)), before, "a refused call opened something")
        self.assertEqual(self.invoke("open_url", json.dumps({"url": "https://example.com/ok", "with": "jx-recorder"})),
                         {"ok": None})
        self.assertEqual(self.opened(before + 1)[before:], ["https://example.com/ok"])

    def test_channel_refusals_have_exact_status_and_text(self):
        post_json = "{method: 'POST', headers: {'Content-Type': 'application/json'}, body: %s}"
        cases = [
            ("GET", "ipc://localhost/detect_converter", "{}", 405, "commands are sent with POST"),
            ("other host", "ipc://evil/detect_converter", "{method: 'POST'}", 400, "unknown command address"),
            ("unknown command", "ipc://localhost/rm?x=1", "{method: 'POST', body: new Uint8Array(1 << 20)}",
             400, "unknown command rm"),
            ("query stripped", "ipc://localhost/reveal_saved?path=/etc/passwd",
             post_json % "JSON.stringify({path: '/etc/passwd'})", 400, "not a file saved by this session"),
            ("arguments too large", "ipc://localhost/detect_converter",
             post_json % "JSON.stringify('a'.repeat(2 << 20))", 413,
             "request body too large: detect_converter accepts at most 1 MiB"),
            ("nested too deeply", "ipc://localhost/detect_converter",
             post_json % "'['.repeat(200000) + ']'.repeat(200000)", 400, "JSON arguments nested too deeply"),
            ("bad JSON", "ipc://localhost/detect_converter", post_json % "'{nope'", 400, "invalid JSON arguments"),
            ("mixed-case raw type", "ipc://localhost/convert_to_pdf",
             "{method: 'POST', headers: {'Content-Type': 'APPLICATION/Octet-Stream; x=1', 'x-file-name': 'n.txt'},"
             " body: new TextEncoder().encode('{}')}", 400, "unsupported file type .txt"),
        ]
        for label, address, options, status, text in cases:
            with self.subTest(label):
                got_status, content_type, got_text = self.raw_fetch(address, options)
                self.assertEqual((got_status, got_text), (status, text))
                self.assertEqual(content_type, "text/plain; charset=utf-8")
        # The window still answers afterwards.
        self.assertEqual(self.invoke("detect_converter"),
                         {"ok": [{"kind": "libreOffice", "label": "LibreOffice"}]})

    def test_main_frame_stays_on_the_app(self):
        d = self.driver
        self.go_home()
        before = len(self.opened(0, timeout=0))
        d.run("window.open('https://example.com/self', '_self');")
        self.assertEqual(self.opened(before + 1)[before:], ["https://example.com/self"])
        d.run("location.href = 'file:///etc/passwd';")
        d.run("window.open('data:text/html,<p>x</p>', '_self');")
        # A pop-up without a click is blocked outright; no second window ever opens.
        windows = visible_windows()
        d.run("window.open('https://example.com/popup');")
        time.sleep(0.5)
        self.assertEqual(d.run("return location.href"), "app://localhost/")
        self.assertEqual(len(self.opened(0, timeout=0)), before + 1)
        self.assertEqual(visible_windows() - windows, set())

        # A page that is not the app's gets no host object.
        d.navigate("about:blank")
        self.assertEqual(d.run("return typeof window.__JUXTRA_HOST__"), "undefined")
        self.go_home()
        self.assertEqual(d.run("return typeof window.__JUXTRA_HOST__.invoke"), "function")

    def test_one_save_dialog_at_a_time(self):
        d = self.driver
        before = visible_windows()
        d.run("window.__answers = [];"
              "for (let i = 0; i < 3; i++) window.__JUXTRA_HOST__.invoke('save_file', new Uint8Array([i]),"
              " {'x-file-name': `..%2F.queued-${i}.txt`}).then((v) => window.__answers.push(v),"
              " (e) => window.__answers.push('error: ' + e.message));")
        for i in range(3):
            # The dialog is the named new window (GTK also maps a 1x1 helper without a name).
            deadline = time.time() + 15
            dialogs = []
            while not dialogs and time.time() < deadline:
                dialogs = [w for w in visible_windows() - before if window_name(w)]
                time.sleep(0.1)
            time.sleep(0.7)
            dialogs = [w for w in visible_windows() - before if window_name(w)]
            self.assertEqual(len(dialogs), 1, f"{len(dialogs)} dialogs open at once")
            dialog = dialogs[0]
            xdotool("windowfocus", "--sync", dialog)
            close_with_key(dialog, "Return")
            d.wait_for(f"return window.__answers.length === {i + 1}")
            deadline = time.time() + 10
            while dialog in visible_windows() and time.time() < deadline:
                time.sleep(0.1)
        self.assertEqual(sorted(d.run("return window.__answers")),
                         [os.path.join(self.home, f"queued-{i}.txt") for i in range(3)])

    def test_convert_to_pdf_returns_pdf_bytes(self):
        docx = base64.b64encode(minimal_docx("Desktop conversion check")).decode()
        reply = self.driver.run_async(
            "const raw = atob(arguments[0]); const bytes = new Uint8Array(raw.length);"
            "for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);"
            "const pdf = await window.__JUXTRA_HOST__.invoke('convert_to_pdf', bytes,"
            " {'x-file-name': encodeURIComponent('Bericht März.docx')});"
            "return {isBytes: pdf instanceof Uint8Array, head: new TextDecoder().decode(pdf.slice(0, 5)),"
            " length: pdf.length};", docx, timeout=120)
        self.assertEqual(reply["ok"]["isBytes"], True)
        self.assertEqual(reply["ok"]["head"], "%PDF-")
        self.assertGreater(reply["ok"]["length"], 500)
        work = os.path.join(self.data, "org.juxtra.app", "convert")
        self.assertEqual(os.listdir(work) if os.path.isdir(work) else [], [])

    def test_text_tool_compares_in_the_diff_editor(self):
        d = self.driver
        self.go_home()
        # The code editor and its workers come from the compiled-in resources under the policy.
        d.wait_for("return document.querySelectorAll('.jx-editor-host[data-ready]').length === 2", timeout=60)
        d.run("window.__violations = [];"
              "document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(e.violatedDirective));")
        press = ("const b = [...document.querySelectorAll('button')]"
                 ".find((e) => e.textContent.trim() === arguments[0] && !e.disabled);"
                 "if (b) b.click(); return !!b;")
        self.assertTrue(d.wait_for(press.replace("arguments[0]", "'Sample'")))
        d.wait_for("return [...document.querySelectorAll('.jx-single-editor .view-lines')]"
                   ".every((e) => e.textContent.trim() !== '')")
        self.assertTrue(d.run(press, "Compare"))
        d.wait_for("return !!document.querySelector('.jx-diff-editor[data-ready]')", timeout=60)
        status = d.wait_for(
            "const t = document.querySelector('.jx-page-foot')?.textContent ?? '';"
            "return /\\d+ of \\d+/.test(t) ? t.replace(/\\s+/g, ' ') : null;", timeout=60)
        self.assertRegex(status, r"\d+ of \d+")
        self.assertEqual(d.run("return window.__violations"), [])
        d.screenshot(os.path.join(SHOTS, "juxtra-desktop-text.png"))
        self.go_home()

    def test_image_tool_compares_the_samples_and_saves_its_png_export(self):
        d = self.driver
        self.go_home()
        d.wait_for("return document.documentElement.hasAttribute('data-jx-ready')")
        # Open the tool the way a person does: the app bar's link.
        d.wait_for("const a = [...document.querySelectorAll('a')].find((e) => e.textContent.trim() === 'Image');"
                   "if (a) a.click(); return !!a;")
        d.wait_for("return !!document.querySelector('.jx-image-tool')")
        press = ("const b = [...document.querySelectorAll('button')]"
                 ".find((e) => e.textContent.trim() === arguments[0] && !e.disabled);"
                 "if (b) b.click(); return !!b;")
        d.wait_for("return !!document.querySelector('[data-side=\"original\"]')")
        self.assertTrue(d.run(press, "Sample"))
        d.wait_for("return !!document.querySelector('[data-testid=\"preview-modified\"]')")
        self.assertTrue(d.run(press, "Compare"))
        # The engine's WebAssembly worker runs under the page's content security policy.
        status = d.wait_for(
            "const t = document.querySelector('.jx-status-bar')?.textContent ?? '';"
            "return /% of pixels differ/.test(t) && /Changed areas: \\d+/.test(t) ? t : null;",
            timeout=60)
        self.assertRegex(status, r"\d+(\.\d+)?% similar")
        self.assertTrue(d.wait_for("return document.querySelectorAll('[data-testid=\"area-box\"]').length > 0"))
        d.wait_for("return !document.querySelector('.jx-progress')")
        # The difference image is on screen: the changed pixels are painted in the highlight colour
        # (the worker paints the canvas; the window shows it a moment later).
        deadline = time.time() + 15
        tinted = 0
        while tinted <= 500 and time.time() < deadline:
            time.sleep(0.25)
            shot = d.screenshot(os.path.join(SHOTS, "juxtra-desktop-image.png"))
            raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
            tinted = sum(1 for i in range(0, len(raw) - 2, 3)
                         if raw[i] > 200 and raw[i + 1] < 60 and raw[i + 2] > 120)
        self.assertGreater(tinted, 500, "no highlighted pixels on screen")
        before = visible_windows()
        self.assertTrue(d.run(press, "Export"))
        self.assertTrue(d.run(
            "const i = [...document.querySelectorAll('[role=menuitem]')]"
            ".find((e) => e.textContent.trim() === 'PNG of this view'); if (i) i.click(); return !!i;"))
        dialog = wait_new_window(before)
        time.sleep(0.5)
        xdotool("windowfocus", "--sync", dialog)
        close_with_key(dialog, "Return")
        saved = os.path.join(self.home, "image-diff.png")
        deadline = time.time() + 20
        while not os.path.exists(saved) and time.time() < deadline:
            time.sleep(0.1)
        time.sleep(0.3)
        png = read(saved)
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        # IHDR: the difference image has the samples' size.
        self.assertEqual((int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")), (640, 400))
        d.wait_for("return /Saved to/.test(document.querySelector('.jx-toast-region')?.textContent ?? '')")
        self.go_home()

    def test_csv_tool_compares_two_files_and_saves_the_xlsx_export_in_the_chosen_folder(self):
        d = self.driver
        self.go_home()
        d.navigate("app://localhost/csv/")
        ready = ("return document.documentElement.hasAttribute('data-jx-ready')"
                 " && !!document.querySelector('.jx-sheet-tool [data-side=\"modified\"] input[type=file]')")
        try:
            d.wait_for(ready, timeout=40)
        except AssertionError:
            self.fail(d.run("return location.href + ' | ' + document.body.innerText.slice(0, 600)"))
        # Hand both files to the drop zones' file inputs, as a chosen file arrives (again until the
        # side shows it: an input replaced while the page starts drops the first hand-over).
        files = {"original": ("prices_old.csv", "sku,name,price\nA1,Bolt,0.10\nA2,Nut,0.05\nA3,Gear,4.00\n"),
                 "modified": ("prices_new.csv", "sku,name,price\nA1,Bolt,0.12\nA2,Nut,0.05\nA4,Cam,2.50\n")}
        hand = ("const input = document.querySelector(`[data-side=\"${arguments[0]}\"] input[type=file]`);"
                "const t = new DataTransfer(); t.items.add(new File([arguments[2]], arguments[1], {type: 'text/csv'}));"
                "input.files = t.files; input.dispatchEvent(new Event('change', {bubbles: true}));"
                "return input.files.length;")
        for side, (name, text) in files.items():
            label = f"return document.querySelector('[data-side=\"{side}\"] .jx-drop-zone').textContent.includes('{name}')"
            deadline = time.time() + 20
            while not d.run(label) and time.time() < deadline:
                d.run(hand, side, name, text)
                time.sleep(0.5)
            self.assertTrue(d.run(label), d.run("return document.body.innerText.slice(0, 800)"))
        press = ("const b = [...document.querySelectorAll('button')]"
                 ".find((e) => e.textContent.trim() === arguments[0] && !e.disabled);"
                 "if (b) b.click(); return !!b;")
        self.assertTrue(d.wait_for(press.replace("arguments[0]", "'Compare'")))
        changed = d.wait_for(
            "const c = document.querySelector('[data-testid=\"diff-table\"] td.modify');"
            "return c ? c.textContent : null;", timeout=60)
        self.assertEqual(changed, "0.10→0.12")
        status = d.run("return document.querySelector('.jx-status-bar').textContent.replace(/\\s+/g, ' ')")
        self.assertRegex(status, r"−1 removed")
        self.assertRegex(status, r"\+1 added")

        folder = os.path.join(self.tmp.name, "exports")
        os.makedirs(folder, exist_ok=True)
        target = os.path.join(folder, "comparison.xlsx")
        before = visible_windows()
        self.assertTrue(d.run(press, "Export"))
        self.assertTrue(d.run(
            "const i = [...document.querySelectorAll('[role=menuitem]')]"
            ".find((e) => e.textContent.trim() === 'Excel (.xlsx)'); if (i) i.click(); return !!i;"))
        dialog = wait_new_window(before)
        time.sleep(0.5)
        xdotool("windowfocus", "--sync", dialog)
        # The name field takes a whole path: the file goes into the chosen folder.
        xdotool("key", "--window", dialog, "ctrl+a")
        xdotool("type", "--delay", "15", target)
        time.sleep(0.3)
        close_with_key(dialog, "Return")
        deadline = time.time() + 20
        while not os.path.exists(target) and time.time() < deadline:
            time.sleep(0.1)
        time.sleep(0.5)
        self.assertFalse(os.path.exists(os.path.join(self.home, "comparison.xlsx")))
        with zipfile.ZipFile(target) as z:
            sheet = z.read("xl/worksheets/sheet1.xml").decode()
            strings = z.read("xl/sharedStrings.xml").decode() if "xl/sharedStrings.xml" in z.namelist() else ""
            book = z.read("xl/workbook.xml").decode()
        self.assertIn('name="Comparison"', book)
        self.assertIn("0.10→0.12", sheet + strings)
        d.wait_for("return /Saved to/.test(document.querySelector('.jx-toast-region')?.textContent ?? '')")
        # The host remembers the chosen folder for the next dialog; without it the dialog starts in
        # the default folder again, as the other save tests expect.
        shutil.rmtree(folder)
        self.go_home()

    @staticmethod
    def document_docx(paragraphs, footer=None):
        """A .docx of body paragraphs; `footer` (raw run XML) adds a footer part to the section."""
        head = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        w = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
        r = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
        rels = "http://schemas.openxmlformats.org/package/2006/relationships"
        office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
        main = "application/vnd.openxmlformats-officedocument.wordprocessingml"
        body = "".join(f"<w:p><w:r><w:t xml:space=\"preserve\">{p}</w:t></w:r></w:p>" for p in paragraphs)
        section = '<w:sectPr><w:footerReference w:type="default" r:id="rIdF"/></w:sectPr>' if footer else ""
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, "w") as z:
            z.writestr("[Content_Types].xml", head +
                       '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                       '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                       '<Default Extension="xml" ContentType="application/xml"/>'
                       f'<Override PartName="/word/document.xml" ContentType="{main}.document.main+xml"/>'
                       + (f'<Override PartName="/word/footer1.xml" ContentType="{main}.footer+xml"/>' if footer else "")
                       + "</Types>")
            z.writestr("_rels/.rels", head + f'<Relationships xmlns="{rels}">'
                       f'<Relationship Id="rId1" Type="{office}/officeDocument" Target="word/document.xml"/>'
                       "</Relationships>")
            z.writestr("word/_rels/document.xml.rels", head + f'<Relationships xmlns="{rels}">'
                       + (f'<Relationship Id="rIdF" Type="{office}/footer" Target="footer1.xml"/>' if footer else "")
                       + "</Relationships>")
            z.writestr("word/document.xml", head + f"<w:document {w} {r}><w:body>{body}{section}</w:body></w:document>")
            if footer:
                z.writestr("word/footer1.xml", head + f"<w:ftr {w}><w:p>{footer}</w:p></w:ftr>")
        return buf.getvalue()

    def open_document_tool(self):
        d = self.driver
        self.go_home()
        d.wait_for("return document.documentElement.hasAttribute('data-jx-ready')")
        d.navigate("app://localhost/pdf/")
        # The prerendered page has the inputs before the tool is running: wait for the router.
        d.wait_for("return document.documentElement.hasAttribute('data-jx-ready')"
                   " && !!document.querySelector('.jx-document-tool [data-side=\"modified\"] input[type=file]')",
                   timeout=60)

    def give_file(self, side, name, data, mime):
        """Hands a file to a side's drop zone the way the file chooser does."""
        self.driver.run(
            "const raw = atob(arguments[2]); const bytes = new Uint8Array(raw.length);"
            "for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);"
            "const t = new DataTransfer(); t.items.add(new File([bytes], arguments[1], {type: arguments[3]}));"
            "const input = document.querySelector(`[data-side=\"${arguments[0]}\"] input[type=file]`);"
            "input.files = t.files; input.dispatchEvent(new Event('change', {bubbles: true}));",
            side, name, base64.b64encode(data).decode(), mime)

    def test_document_tool_compares_a_converted_docx_with_its_pdf(self):
        d = self.driver
        docx_type = "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
        docx = self.document_docx(["Service agreement between the parties.",
                                   "Total amount: 1,200 EUR per month.",
                                   "Either party may end this agreement with notice."])
        self.open_document_tool()
        self.give_file("original", "agreement.docx", docx, docx_type)
        # Converted by the host with LibreOffice: the pane shows the PDF's name and its pages.
        label = d.wait_for(
            "const t = document.querySelector('[data-side=\"original\"]')?.textContent ?? '';"
            "const notice = document.querySelector('.jx-toast-text')?.textContent;"
            "return /agreement\\.pdf/.test(t) && /page/.test(t) ? t : notice ? 'notice: ' + notice : null;",
            timeout=180)
        self.assertRegex(label, "1 page — drop another to replace it")
        # LibreOffice's own PDF of the same file, made once the window's conversion is done.
        work = tempfile.mkdtemp(dir=self.tmp.name)
        source = os.path.join(work, "agreement.docx")
        with open(source, "wb") as f:
            f.write(docx)
        subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless",
                        "--convert-to", "pdf", "--outdir", work, source],
                       check=True, capture_output=True, timeout=180)
        pdf = read(os.path.join(work, "agreement.pdf"))
        self.give_file("modified", "agreement-print.pdf", pdf, "application/pdf")
        d.wait_for("return document.querySelector('.jx-document-tool')?.dataset.stage === 'preview'", timeout=60)
        self.assertTrue(d.run("const b = [...document.querySelectorAll('button')]"
                              ".find((e) => e.textContent.trim() === 'Compare' && !e.disabled);"
                              "if (b) b.click(); return !!b;"))
        d.wait_for("return document.querySelector('.jx-document-tool')?.dataset.stage === 'compare'", timeout=60)
        toast = d.wait_for("return document.querySelector('.jx-toast-text')?.textContent || null", timeout=30)
        self.assertEqual(toast, "The two documents have the same text.")
        self.assertTrue(d.wait_for("return !!document.querySelector('.jx-pdf-page[data-drawn=\"true\"]')",
                                   timeout=30))
        d.screenshot(os.path.join(SHOTS, "juxtra-desktop-document.png"))
        self.go_home()

    def test_document_tool_warns_of_tracked_changes_only_in_a_footer(self):
        d = self.driver
        docx_type = "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
        footer = ('<w:r><w:t xml:space="preserve">Page footer </w:t></w:r>'
                  '<w:ins w:id="1" w:author="Reviewer" w:date="2026-01-05T10:00:00Z">'
                  "<w:r><w:t>draft</w:t></w:r></w:ins>")
        docx = self.document_docx(["Clean body text without any revisions."], footer=footer)
        self.open_document_tool()
        self.give_file("original", "footer-edit.docx", docx, docx_type)
        warning = d.wait_for(
            "const t = document.querySelector('.jx-toast-text')?.textContent ?? '';"
            "return /tracked changes/.test(t) ? t : null;", timeout=180)
        self.assertEqual(
            warning,
            "footer-edit.docx has unresolved tracked changes, so deleted and inserted text may both be "
            "compared. Accept or reject them in Word first.")
        d.wait_for("return /footer-edit\\.pdf/.test(document.querySelector('[data-side=\"original\"]')"
                   "?.textContent ?? '')", timeout=60)
        self.go_home()

def process_gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return ") Z" in f.read()
    except OSError:
        return True


class HostExit(unittest.TestCase):
    """The host leaves no converter behind when its window closes."""

    def test_closing_the_window_ends_a_running_conversion(self):
        with tempfile.TemporaryDirectory(prefix="jx-exit-", ignore_cleanup_errors=True) as root:
            # A stand-in "soffice" first on PATH that starts a helper and then hangs.
            bin_dir = os.path.join(root, "bin")
            os.makedirs(bin_dir)
            pids = os.path.join(root, "pids")
            modes = os.path.join(root, "modes")
            with open(os.path.join(bin_dir, "soffice"), "w") as f:
                f.write(f"#!/bin/sh\nstat -c '%a' \"$(dirname \"$9\")\" \"$9\" > '{modes}'\n"
                        f"sleep 300 &\necho \"$$ $! $PPID\" > '{pids}'\nwait\n")
            # A work folder left by a host that ended without cleaning up.
            work = os.path.join(root, "data", "org.juxtra.app", "convert")
            ended = subprocess.Popen(["true"])
            ended.wait()
            stale = os.path.join(work, f"{ended.pid}-1-0")
            os.makedirs(stale)
            with open(os.path.join(stale, "input.docx"), "w") as f:
                f.write("left behind")
            os.chmod(os.path.join(bin_dir, "soffice"), 0o755)
            env = dict(os.environ, PATH=bin_dir + ":" + os.environ["PATH"], NO_AT_BRIDGE="1",
                       HOME=root, XDG_CONFIG_HOME=f"{root}/config", XDG_DATA_HOME=f"{root}/data",
                       XDG_CACHE_HOME=f"{root}/cache")
            driver = Driver(EXE, env=env)
            try:
                driver.wait_for("return document.readyState === 'complete'")
                driver.run("window.__JUXTRA_HOST__.invoke('convert_to_pdf', new Uint8Array([1]),"
                           " {'x-file-name': 'a.docx'}).catch(() => {});")
                deadline = time.time() + 20
                while not os.path.exists(pids) and time.time() < deadline:
                    time.sleep(0.1)
                converter, helper, host = map(int, read(pids, "r").split())
                self.assertFalse(process_gone(helper))
                self.assertFalse(os.path.exists(stale), "the stale work folder was kept")
                self.assertEqual(read(modes, "r").split(), ["700", "600"])
                self.assertEqual(len(os.listdir(work)), 1)
                driver.cmd("DELETE", "/window")
                deadline = time.time() + 10
                while time.time() < deadline and not (process_gone(host) and process_gone(helper)):
                    time.sleep(0.1)
                self.assertTrue(process_gone(host), "the host did not end")
                self.assertTrue(process_gone(converter), "the converter survived the host")
                self.assertTrue(process_gone(helper), "the converter's helper survived the host")
                self.assertEqual(os.listdir(work), [], "a copy of the document was left behind")
            finally:
                driver.quit()

    def test_restart_replaces_the_process(self):
        def hosts():
            found = set()
            for entry in os.listdir("/proc"):
                if entry.isdigit():
                    try:
                        if os.readlink(f"/proc/{entry}/exe") == EXE and not process_gone(int(entry)):
                            found.add(int(entry))
                    except OSError:
                        pass
            return found

        with tempfile.TemporaryDirectory(prefix="jx-restart-", ignore_cleanup_errors=True) as root:
            env = dict(os.environ, NO_AT_BRIDGE="1", HOME=root, XDG_CONFIG_HOME=f"{root}/config",
                       XDG_DATA_HOME=f"{root}/data", XDG_CACHE_HOME=f"{root}/cache")
            before = hosts()
            driver = Driver(EXE, env=env)
            new = set()
            try:
                driver.wait_for("return document.readyState === 'complete'")
                (old,) = hosts() - before
                # Asked for after the script has returned: the window can go
                # before the driver's reply to the script otherwise.
                driver.run("setTimeout(() => window.__JUXTRA_HOST__.invoke('restart').catch(() => {}), 200);")
                deadline = time.time() + 20
                while time.time() < deadline and not (process_gone(old) and hosts() - before):
                    time.sleep(0.1)
                new = hosts() - before
                self.assertTrue(process_gone(old), "the old process is still running")
                self.assertEqual(len(new), 1, "no new process was started")
            finally:
                for pid in new:
                    os.kill(pid, 15)
                driver.quit()

    def test_no_display_ends_with_a_message(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        r = subprocess.run([EXE], env=env, capture_output=True, text=True, timeout=30)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("failed to start the event loop", r.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
