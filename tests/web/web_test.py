#!/usr/bin/env python3
"""The browser build in headless Chromium, driven with real key and mouse
events through the DevTools protocol, checked against the headless host of
the native build running the same programs with the same input.

    web_test.py WEB_DIR NATIVE_BUILD

WEB_DIR is build-web/web-test (the page and the module with the test probe,
built with -DGLYPHRA_WEB_TESTS=ON), NATIVE_BUILD the native build with the
programs. Exits 77 when there is no Chromium."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB_DIR = None
NATIVE = None

# The picture stage is 960 x 720 CSS pixels in this viewport: three times 320 x 240.
VIEWPORT = (1000, 900)


def headless_run(program, folder, script, args=()):
    """Runs a native program on the headless host in `folder`; returns its
    standard output."""
    script_path = os.path.join(folder, ".session")
    with open(script_path, "w", encoding="utf-8") as f:
        f.write(script)
    env = dict(os.environ, GLYPHRA_HOST="headless", GLYPHRA_SCRIPT=script_path)
    result = subprocess.run([program, *args], cwd=folder, env=env, capture_output=True, timeout=120)
    os.remove(script_path)
    if result.returncode != 0:
        raise AssertionError("%s ended with %d: %s" % (program, result.returncode, result.stderr.decode()))
    return result.stdout.decode()


def png_rgb(path):
    """The RGB bytes of a PNG (ImageMagick)."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def opaque_pixels(page):
    """How many pixels of the pointer's canvas are drawn."""
    _, _, rgba = page.canvas_pixels("pointer")
    return sum(1 for a in rgba[3::4] if a != 0)


class Session:
    """Input steps given the same way to the headless host (as a script) and
    to the page (as browser events). Positions are pixels of the 320 x 200
    graphics screen."""

    def __init__(self):
        self.steps = []

    def key(self, name):
        self.steps.append(("key", name))
        return self

    def line(self, text):
        self.steps.append(("line", text))
        return self

    def click(self, x, y, button="left"):
        self.steps.append(("click", x, y, button))
        return self

    def move(self, x, y):
        self.steps.append(("move", x, y))
        return self

    def press(self):
        self.steps.append(("press",))
        return self

    def release(self):
        self.steps.append(("release",))
        return self

    def script(self):
        lines = []
        for step in self.steps:
            kind = step[0]
            if kind == "key":
                lines.append("key " + step[1])
            elif kind == "line":
                lines.append("line " + step[1])
            elif kind == "click":
                lines.append("click %s %d %d" % (step[3], step[1], step[2]))
            elif kind == "move":
                lines.append("move %d %d" % (step[1], step[2]))
            else:
                lines.append(kind)
        return "\n".join(lines) + "\n"


class PageProgram:
    """One program on the page, with the input helpers of a Session."""

    _NAMED = {"Enter", "Esc", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
              "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Del", "Ins", "Tab", "Backspace"}
    _DOM = {"Esc": "Escape", "Up": "ArrowUp", "Down": "ArrowDown", "Left": "ArrowLeft", "Right": "ArrowRight",
            "PgUp": "PageUp", "PgDn": "PageDown", "Del": "Delete", "Ins": "Insert"}

    def __init__(self, page):
        self.page = page
        box = page.eval("""(() => { const s = document.getElementById('stage');
            const r = s.getBoundingClientRect();
            return [r.left + s.clientLeft, r.top + s.clientTop, s.clientWidth, s.clientHeight]; })()""")
        left, top, w, h = box
        # The letterbox, as the hosts compute it.
        if w * 3 > h * 4:
            aw, ah = h * 4 // 3, h
        else:
            aw, ah = w, w * 3 // 4
        self.area = (left + (w - aw) // 2, top + (h - ah) // 2, aw, ah)

    def point(self, x, y):
        """The page position of the centre of pixel (x, y) of the 320 x 200 screen."""
        ax, ay, aw, ah = self.area
        return ax + (2 * x + 1) * aw // 640, ay + (2 * y + 1) * ah // 400

    def settle(self):
        """Until the program has seen the last input and shows what it made of it."""
        self.page.wait_for("Module._glyphra_web_settled() >= 2 || glyphra.ended")

    def run(self, session):
        buttons = 0
        where = self.point(160, 100)
        for step in session.steps:
            kind = step[0]
            if kind == "key" and step[1] in self._NAMED:
                self.page.key(self._DOM.get(step[1], step[1]))
                self.settle()
            elif kind == "key":
                self.page.type(step[1])
                self.settle()
            elif kind == "line":
                for ch in step[1]:
                    self.page.type(ch)
                    self.settle()
                self.page.key("Enter")
                self.settle()
            elif kind == "move":
                where = self.point(step[1], step[2])
                self.page.move(*where, buttons=buttons)
                self.settle()
            elif kind == "click":
                where = self.point(step[1], step[2])
                self.page.move(*where, buttons=buttons)
                self.settle()
                self.page.press(*where, button=step[3])
                self.settle()
                self.page.release(*where, button=step[3])
                self.settle()
            elif kind == "press":
                buttons = 1
                self.page.press(*where)
                self.settle()
            elif kind == "release":
                buttons = 0
                self.page.release(*where)
                self.settle()


class WebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(WEB_DIR)
        cls.downloads = tempfile.mkdtemp(prefix="glyphra-downloads-")
        cls.browser = browser.Browser(downloads=cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def open(self, query):
        page = self.browser.new_page(*VIEWPORT)
        page.open(self.server.url + query)
        return page

    def test_demo_shapes_shows_what_the_headless_host_snaps(self):
        work = tempfile.mkdtemp(prefix="glyphra-web-")
        try:
            headless_run(os.path.join(NATIVE, "demos", "shapes", "demo-shapes"), work,
                         "snap shapes.png\nkey Enter\n")
            expected = png_rgb(os.path.join(work, "shapes.png"))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        page = self.open("?program=demo-shapes")
        PageProgram(page).settle()
        width, height, rgba = page.canvas_pixels()
        self.assertEqual((width, height), (320, 200))
        rgb = bytes(b for i, b in enumerate(rgba) if i % 4 != 3)
        self.assertEqual(len(rgb), len(expected))
        differing = sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] != expected[i:i + 3])
        self.assertEqual(differing, 0, "%d of %d pixels differ" % (differing, width * height))
        self.assertGreater(len(set(expected[i:i + 3] for i in range(0, len(expected), 3))), 2)
        # demo-shapes never shows the mouse pointer: its canvas stays empty.
        self.assertEqual(opaque_pixels(page), 0)
        # Any key ends it, and the page says so.
        page.key("Enter")
        page.wait_for("glyphra.ended && glyphra.exitCode === 0")

    def test_keys_reach_the_program_as_the_pc_codes_them(self):
        # The probe prints the key's code (256 + scan code for extended
        # keys) and where the click after it landed, in the driver's
        # coordinates: x 0..639 in mode 13h, so the centre of pixel 100
        # is at 201, its right half.
        # The wheel is Up and Down, as in the window host, and the page
        # does not scroll under it.
        for press, code in (("text ä", 132), ("text ß", 225), ("key F5", 256 + 63), ("key Tab", 9),
                            ("wheel -100", 256 + 72), ("wheel 100", 256 + 80)):
            with self.subTest(press=press):
                page = self.open("?program=glyphra-probe")
                program = PageProgram(page)
                program.settle()
                kind, what = press.split(" ", 1)
                if kind == "text":
                    page.type(what)
                elif kind == "wheel":
                    page.wheel(*program.point(160, 100), int(what))
                else:
                    page.key(what)  # F5 would reload the page, Tab move the focus
                program.settle()
                page.click(*program.point(100, 50))
                page.wait_for("glyphra.ended")
                text = page.eval("document.getElementById('text').textContent")
                self.assertIn("Probe: Taste %d, Klick 201,50," % code, text)
                self.assertEqual(page.eval("window.scrollY"), 0)

    def test_a_font_made_in_the_editor_is_downloaded_as_the_headless_host_writes_it(self):
        # To the editing screen of a new GL2 font "demo", 8 rows high.
        start = Session().key("2").line("demo").line("8").line("3").line("1")
        session = Session()
        # A: a dot in the top row, a drag over three squares of the second.
        cell = lambda code: (3 + 9 * (code % 35) + 2, 3 + 21 * (code // 35) + 2)  # noqa: E731
        square = lambda c, r: (106 + 9 * c + 3, 11 + 9 * r + 3)  # noqa: E731
        session.click(*cell(ord("A"))).click(*square(0, 0)).move(*square(0, 1)).press()
        session.move(*square(1, 1)).move(*square(2, 1)).release().key("Enter")
        # !: a square set, cleared with the right button, and its neighbour set.
        session.click(*cell(ord("!"))).click(*square(7, 7)).click(*square(7, 7), button="right")
        session.click(*square(6, 7)).key("Enter")
        session.key("F2").key("0")

        work = tempfile.mkdtemp(prefix="glyphra-web-")
        try:
            folder = os.path.join(work, "my-fonts")
            shutil.copytree(os.path.join(ROOT, "FONTS"), folder)
            headless_run(os.path.join(NATIVE, "editor", "editor"), folder, start.script() + session.script())
            with open(os.path.join(folder, "demo.GL2"), "rb") as f:
                expected = f.read()
        finally:
            shutil.rmtree(work, ignore_errors=True)
        # The session really drew: header 8, 3, 1; A's top row is its first pixel.
        self.assertEqual(expected[:3], b"\x08\x03\x01")
        self.assertEqual(expected[3 + 65 * 8], 0x01)
        self.assertEqual(expected[3 + 65 * 8 + 1], 0x07)

        page = self.open("?program=editor")
        program = PageProgram(page)
        program.settle()
        program.run(start)
        # The editing screen shows the mouse pointer: the arrow's pixels.
        self.assertGreater(opaque_pixels(page), 20)
        # Leaving the page now would lose the work: the browser asks first.
        self.assertTrue(page.eval(LEAVING_ASKS))
        program.run(session)
        page.wait_for("glyphra.ended && glyphra.exitCode === 0")
        page.wait_for("!glyphra.syncing && !glyphra.syncPending")
        self.assertFalse(page.eval(LEAVING_ASKS))
        page.wait_for("!glyphra.syncing && !glyphra.syncPending")

        # The page's download button for it, clicked.
        box = page.eval("""(() => { const b = document.querySelector('button[data-file="demo.GL2"]');
            if (!b) return null; b.scrollIntoView(); const r = b.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2]; })()""")
        self.assertIsNotNone(box, "demo.GL2 is not in the page's list of your folder")
        page.click(*box)
        self.browser.wait_event("Browser.downloadWillBegin")
        while self.browser.wait_event("Browser.downloadProgress")["params"]["state"] == "inProgress":
            pass
        with open(os.path.join(self.downloads, "demo.GL2"), "rb") as f:
            self.assertEqual(f.read(), expected)

        # A reload finds it in the folder, from IndexedDB.
        page.open(self.server.url)
        self.assertIn("demo.GL2", page.eval(LISTED))
        kept = page.eval("Array.from(FS.readFile('/kit/my-fonts/demo.GL2'))")
        self.assertEqual(bytes(kept), expected)

    def test_unsaved_work_in_a_tab_is_offered_at_the_next_visit(self):
        # A new GL2 font drawn and not saved: its recovery copy reaches
        # IndexedDB; the editor in another tab asks, and "j" and F2 save it.
        start = Session().key("2").line("kept").line("8").line("3").line("1")
        cell = lambda code: (3 + 9 * (code % 35) + 2, 3 + 21 * (code // 35) + 2)  # noqa: E731
        square = lambda c, r: (106 + 9 * c + 3, 11 + 9 * r + 3)  # noqa: E731
        drawing = Session().click(*cell(ord("A"))).click(*square(0, 0)).click(*square(2, 1)).key("Enter")
        first = self.open("?program=editor")
        program = PageProgram(first)
        program.settle()
        program.run(start)
        program.run(drawing)
        # The copy (its glyphs end 5 bytes before its end) holds both squares of A.
        first.wait_for("""(() => {
            const name = FS.readdir('/kit/my-fonts').find(n => n.startsWith('.glyphra-recovery-'));
            if (!name) return false;
            const b = FS.readFile('/kit/my-fonts/' + name), a = b.length - 5 - 2048 + 65 * 8;
            return b[a] === 1 && b[a + 1] === 4 && !glyphra.syncing && !glyphra.syncPending; })()""")
        self.assertNotIn("kept.GL2", first.eval(LISTED))
        self.assertFalse(any(n.startswith(".") for n in first.eval(LISTED)))

        second = self.open("?program=editor")
        again = PageProgram(second)
        again.settle()
        for key in ("j", "F2", "0"):
            again.run(Session().key(key))
        second.wait_for("glyphra.ended && glyphra.exitCode === 0 && !glyphra.syncing && !glyphra.syncPending")
        kept = bytes(second.eval("Array.from(FS.readFile('/kit/my-fonts/kept.GL2'))"))
        self.assertEqual(kept[:3], b"\x08\x03\x01")
        self.assertEqual(kept[3 + 65 * 8], 0x01)
        self.assertEqual(kept[3 + 65 * 8 + 1], 0x04)
        self.assertFalse(second.eval("FS.readdir('/kit/my-fonts').some(n => n.startsWith('.glyphra-recovery-'))"))

    def test_an_uploaded_font_is_kept_across_a_reload(self):
        work = tempfile.mkdtemp(prefix="glyphra-web-")
        try:
            path = os.path.join(work, "Mine.FNT")
            data = bytes(range(256)) * 16  # 16 rows of 256 glyphs
            with open(path, "wb") as f:
                f.write(data)
            page = self.open("")
            upload(page, path)
            page.open(self.server.url)
            kept = page.eval("Array.from(FS.readFile('/kit/my-fonts/Mine.FNT'))")
            self.assertEqual(bytes(kept), data)
            # The same name in another case is the same file to the programs:
            # the page asks, and a yes replaces it under its name, a no keeps it.
            other = os.path.join(work, "MINE.fnt")
            newer = bytes(4096)
            with open(other, "wb") as f:
                f.write(newer)
            for replace, expected in ((False, data), (True, newer)):
                with self.subTest(replace=replace):
                    root = page.call("DOM.getDocument")["root"]["nodeId"]
                    node = page.call("DOM.querySelector", nodeId=root, selector="#upload")["nodeId"]
                    page.send("DOM.setFileInputFiles", files=[other], nodeId=node)
                    asked = self.browser.wait_event("Page.javascriptDialogOpening")["params"]
                    self.assertEqual(asked["type"], "confirm")
                    self.assertIn("Mine.FNT", asked["message"])
                    page.call("Page.handleJavaScriptDialog", accept=replace)
                    page.wait_for("document.getElementById('upload').value === ''"
                                  " && !glyphra.syncing && !glyphra.syncPending")
                    page.open(self.server.url)
                    self.assertNotIn("MINE.fnt", page.eval(LISTED))
                    kept = page.eval("Array.from(FS.readFile('/kit/my-fonts/Mine.FNT'))")
                    self.assertEqual(bytes(kept), expected)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_two_tabs_keep_what_the_other_saved(self):
        work = tempfile.mkdtemp(prefix="glyphra-web-")
        try:
            paths = {}
            for name in ("One.FNT", "Two.FNT"):
                paths[name] = os.path.join(work, name)
                with open(paths[name], "wb") as f:
                    f.write(bytes(4096))
            first, second = self.open(""), self.open("")
            # An upload in one tab reaches the other's folder.
            upload(first, paths["One.FNT"])
            second.wait_for("%s.includes('One.FNT') && !glyphra.syncing" % LISTED)
            # A file deleted in the second tab (as the editor deletes) stays
            # deleted when the first tab saves next, and that save is kept.
            second.eval("FS.unlink('/kit/my-fonts/One.FNT'), Module.glyphraSyncFiles()")
            second.wait_for("!%s.includes('One.FNT') && !glyphra.syncing && !glyphra.syncPending" % LISTED)
            upload(first, paths["Two.FNT"])
            for page in (first, second):
                page.open(self.server.url)
                names = page.eval(LISTED)
                self.assertIn("Two.FNT", names)
                self.assertNotIn("One.FNT", names)
                self.assertIn("KRAX16.FNT", names)
        finally:
            shutil.rmtree(work, ignore_errors=True)


# Whether leaving the page makes the browser ask first.
LEAVING_ASKS = ("(() => { const e = new Event('beforeunload', {cancelable: true});"
                " window.dispatchEvent(e); return e.defaultPrevented; })()")

# The names of the page's list of the user's folder.
LISTED = "[...document.querySelectorAll('#file-list button')].map(b => b.dataset.file)"


def upload(page, path):
    """Uploads a file with the page's button; returns once it is listed and kept."""
    root = page.call("DOM.getDocument")["root"]["nodeId"]
    node = page.call("DOM.querySelector", nodeId=root, selector="#upload")["nodeId"]
    page.call("DOM.setFileInputFiles", files=[path], nodeId=node)
    page.wait_for("%s.includes(%r) && !glyphra.syncing && !glyphra.syncPending" % (LISTED, os.path.basename(path)))


def main():
    global WEB_DIR, NATIVE
    if len(sys.argv) < 3:
        print("usage: web_test.py WEB_DIR NATIVE_BUILD [unittest options]", file=sys.stderr)
        return 2
    WEB_DIR, NATIVE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if browser.find_chromium() is None:
        print("skipped: no chromium (set GLYPHRA_CHROMIUM)")
        return 77
    for name in ("index.html", "page.js", "kit.js", "kit.wasm", "kit.data"):
        if not os.path.exists(os.path.join(WEB_DIR, name)):
            print("%s has no %s: build the page first (./kit.sh web)" % (WEB_DIR, name), file=sys.stderr)
            return 1
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
