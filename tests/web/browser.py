"""Headless Chromium driven through the DevTools protocol over a pipe
(--remote-debugging-pipe: JSON messages ended by NUL on file descriptors 3
and 4), and the browser build served on 127.0.0.1, for the web tests and
benchmarks. Standard library only."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "web"))
import serve  # noqa: E402


def find_chromium():
    """The browser: $GLYPHRA_CHROMIUM, else chromium or its other names on PATH."""
    chosen = os.environ.get("GLYPHRA_CHROMIUM")
    if chosen:
        return chosen
    for name in ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Server:
    """A static HTTP server for one folder on 127.0.0.1, on a free port."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self._start(http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler))

    def _start(self, httpd):
        self.httpd = httpd
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class PageServer(Server):
    """The kit's page of one folder (build-web/web), served as ./kit.sh web
    serves it (web/serve.py): its files alone, compressed."""

    def __init__(self, folder, extra_headers=None):
        self._start(serve.make_server(folder, quiet=True, extra_headers=extra_headers))


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class ProtocolError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with a fresh profile; pages through Page."""

    def __init__(self, downloads=None, extra_args=()):
        path = find_chromium()
        if path is None:
            raise FileNotFoundError("no chromium on PATH (or set GLYPHRA_CHROMIUM)")
        self.profile = tempfile.mkdtemp(prefix="glyphra-chromium-")
        args = [path, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--mute-audio", "--remote-debugging-pipe",
                "--user-data-dir=" + self.profile, *extra_args, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def give_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=give_fds, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        if downloads is not None:
            self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                      eventsEnabled=True)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise ProtocolError("chromium closed its end of the pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=None, **params):
        """Sends one command without waiting for its result (for one that
        opens a dialog, which holds its answer back until it is closed)."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session is not None:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")

    def call(self, method, session=None, **params):
        """Sends one command and returns its result; events that arrive
        meanwhile are kept in self.events."""
        self.send(method, session, **params)
        while True:
            reply = self._read_message()
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise ProtocolError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_event(self, method, timeout=60):
        """The first event of that name, kept or still to come."""
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method:
                    return self.events.pop(i)
            if time.monotonic() > deadline:
                raise TimeoutError("no %s within %d s" % (method, timeout))
            message = self._read_message()
            if "method" in message:  # not the answer to a command sent without waiting
                self.events.append(message)

    def new_page(self, width=640, height=480):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Page(self, session, width, height)


class Page:
    """One tab: navigation, script, real input events."""

    def __init__(self, browser, session, width, height):
        self.browser = browser
        self.session = session
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def call(self, method, **params):
        return self.browser.call(method, session=self.session, **params)

    def send(self, method, **params):
        self.browser.send(method, session=self.session, **params)

    def open(self, url):
        self.call("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete' && window.glyphra !== undefined && glyphra.ready")

    def eval(self, expression):
        """The value of a JavaScript expression (promises awaited)."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60):
        """Waits until the expression is true; a TimeoutError says which."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.eval(expression):
                    return
            except ProtocolError:
                pass  # the page is still loading
            if time.monotonic() > deadline:
                raise TimeoutError("not true within %d s: %s" % (timeout, expression))
            time.sleep(0.05)

    # Keys: named keys by their KeyboardEvent.key, text by its characters.
    _KEY_CODES = {"Enter": 13, "Escape": 27, "Backspace": 8, "Tab": 9, "ArrowUp": 38, "ArrowDown": 40,
                  "ArrowLeft": 37, "ArrowRight": 39, "Home": 36, "End": 35, "PageUp": 33, "PageDown": 34,
                  "Insert": 45, "Delete": 46}

    def key(self, name, modifiers=0):
        """A named key ("Enter", "F2", ...) pressed and let go; modifiers:
        1 Alt, 2 Ctrl, 4 Meta, 8 Shift, as the protocol counts them."""
        code = self._KEY_CODES.get(name)
        if code is None and name.startswith("F") and name[1:].isdigit():
            code = 111 + int(name[1:])
        params = {"key": name, "code": name, "windowsVirtualKeyCode": code or 0, "modifiers": modifiers}
        self.call("Input.dispatchKeyEvent", type="rawKeyDown", **params)
        self.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def type(self, text):
        """Each character as a key that types it, as a keyboard layout with that key would."""
        for ch in text:
            self.call("Input.dispatchKeyEvent", type="keyDown", key=ch, text=ch, unmodifiedText=ch)
            self.call("Input.dispatchKeyEvent", type="keyUp", key=ch)

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, buttons=buttons,
                  clickCount=1 if kind != "mouseMoved" else 0)

    def wheel(self, x, y, delta_y):
        """A wheel turn over (x, y): delta_y in pixels, negative away from the person."""
        self.call("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=delta_y)

    def move(self, x, y, buttons=0):
        self.mouse("mouseMoved", x, y, "left" if buttons & 1 else "none", buttons)

    def press(self, x, y, button="left"):
        self.mouse("mousePressed", x, y, button, 1 if button == "left" else 2)

    def release(self, x, y, button="left"):
        self.mouse("mouseReleased", x, y, button, 0)

    def click(self, x, y, button="left"):
        self.move(x, y)
        self.press(x, y, button)
        self.release(x, y, button)

    def canvas_pixels(self, canvas="screen"):
        """A canvas of the page (the picture's "screen", the pointer's
        "pointer") as (width, height, RGBA bytes)."""
        value = self.eval("""(() => {
            const c = document.getElementById('%s');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)];
        })()""" % canvas)
        return value[0], value[1], base64.b64decode(value[2])
