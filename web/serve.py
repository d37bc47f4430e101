#!/usr/bin/env python3
"""Serves the browser build's page on one address: the page's own files and
nothing else of the build folder (no CMakeFiles/, Makefile, build paths),
gzip-compressed for browsers that take it. Standard library only.

    serve.py [--bind ADDRESS] [--port PORT] WEB_DIR

Used by ./kit.sh web and by the browser tests."""

import argparse
import email.utils
import gzip
import http.server
import os
import sys
import threading

# The page and its module, with their types.
PAGE_FILES = {
    "index.html": "text/html; charset=utf-8",
    "page.js": "text/javascript; charset=utf-8",
    "convert_page.js": "text/javascript; charset=utf-8",
    "kit.js": "text/javascript; charset=utf-8",
    "kit.wasm": "application/wasm",
    "kit.data": "application/octet-stream",
}


class PageHandler(http.server.BaseHTTPRequestHandler):
    """GET and HEAD of the page's files in `folder`; "/" is index.html."""

    folder = "."
    quiet = False
    extra_headers = {}
    _compressed = {}  # (name, mtime, size) -> gzip bytes
    _lock = threading.Lock()

    def do_GET(self):
        self._answer(send_body=True)

    def do_HEAD(self):
        self._answer(send_body=False)

    def _answer(self, send_body):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        if name not in PAGE_FILES:
            self.send_error(404, "Nicht Teil der Seite")
            return
        path = os.path.join(self.folder, name)
        try:
            with open(path, "rb") as f:
                stat = os.fstat(f.fileno())
                body = f.read()
        except OSError:
            self.send_error(404, "Fehlt: " + name)
            return
        encoding = None
        if self._takes_gzip():
            body = self._gzip(name, stat, body)
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", PAGE_FILES[name])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "no-cache")  # a rebuilt page is taken at once
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        for header, value in self.extra_headers.items():
            self.send_header(header, value)
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def _takes_gzip(self):
        for part in self.headers.get("Accept-Encoding", "").split(","):
            coding, _, params = part.strip().partition(";")
            if coding.strip().lower() == "gzip" and params.replace(" ", "") not in ("q=0", "q=0.0"):
                return True
        return False

    @classmethod
    def _gzip(cls, name, stat, body):
        key = (name, stat.st_mtime_ns, stat.st_size)
        with cls._lock:
            packed = cls._compressed.get(key)
            if packed is None:
                packed = gzip.compress(body, compresslevel=9, mtime=0)
                cls._compressed = {k: v for k, v in cls._compressed.items() if k[0] != name}
                cls._compressed[key] = packed
            return packed

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


def make_server(folder, bind="127.0.0.1", port=0, quiet=False, extra_headers=None):
    """A threading HTTP server for the page in `folder` (port 0: a free one)."""
    handler = type("Handler", (PageHandler,), {"folder": os.path.abspath(folder), "quiet": quiet,
                                               "extra_headers": dict(extra_headers or {})})
    return http.server.ThreadingHTTPServer((bind, port), handler)


def main():
    parser = argparse.ArgumentParser(description="Serves the kit's page in the browser.")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8022)
    parser.add_argument("folder")
    options = parser.parse_args()
    missing = [name for name in PAGE_FILES if not os.path.exists(os.path.join(options.folder, name))]
    if missing:
        print("serve.py: %s lacks %s" % (options.folder, ", ".join(missing)), file=sys.stderr)
        return 1
    server = make_server(options.folder, options.bind, options.port)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
