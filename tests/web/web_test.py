#!/usr/bin/env python3
"""The browser build in headless Chromium, driven with real key and mouse
events through the DevTools protocol, checked against the headless host of
the native build running the same programs with the same input.

    web_test.py WEB_DIR NATIVE_BUILD

WEB_DIR is build-web/web-test (the page and the module with the test probe,
built with -DGLYPHRA_WEB_TESTS=ON), NATIVE_BUILD the native build with the
programs. Exits 77 when there is no Chromium."""

import base64
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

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
        return ax + (2 * x + 1) * aw / 640, ay + (2 * y + 1) * ah / 400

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
        cls.server = browser.PageServer(WEB_DIR)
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
        # The recovery copy, written while the tab saved and gone with the
        # save, stays gone: a deletion right after a rewrite is no other
        # tab's change.
        self.assertEqual([n for n in page.eval("FS.readdir('/kit/my-fonts')") if n.startswith(".")], [".", ".."])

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

    def test_textfont_starts_on_a_font_chosen_from_the_folder(self):
        work = tempfile.mkdtemp(prefix="glyphra-web-")
        try:
            # A font whose glyphs are stripes: every row of code c is c.
            path = os.path.join(work, "Stripes.FNT")
            with open(path, "wb") as f:
                f.write(bytes(c for c in range(256) for _ in range(16)))
            headless_run(os.path.join(NATIVE, "textmode", "textfont"), work, "snap end.png\n", args=[path])
            expected = png_rgb(os.path.join(work, "end.png"))
            page = self.open("?program=textfont")
            upload(page, path)
            # The page asks for the font first; the folder's fonts are offered.
            self.assertIn("Stripes.FNT", page.eval(CHOICES))
            self.assertNotIn("SOURCES.md", page.eval(CHOICES))
            box = page.eval("""(() => { const b = document.querySelector('button[data-choice="Stripes.FNT"]');
                const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()""")
            page.click(*box)
            page.wait_for("window.glyphra !== undefined && glyphra.ended && glyphra.exitCode === 0")
            self.assertIn("arg=Stripes.FNT", page.eval("location.search"))
            width, height, rgba = page.canvas_pixels()
            rgb = bytes(b for i, b in enumerate(rgba) if i % 4 != 3)
            self.assertEqual((width, height), (640, 400))
            # The same picture in the new glyphs, but for the text cursor,
            # which the page draws and the headless host's snapshot leaves out:
            # scan lines 13 and 14 of one cell.
            differing = {(i // 3 % 640, i // 3 // 640) for i in range(0, len(rgb), 3) if rgb[i:i + 3] != expected[i:i + 3]}
            self.assertTrue(differing, "no cursor drawn")
            x0, y0 = min(x for x, _ in differing) // 8 * 8, min(y for _, y in differing) // 16 * 16
            self.assertLessEqual(differing, {(x0 + dx, y0 + dy) for dx in range(8) for dy in (13, 14)})
            self.assertGreater(len(set(expected[i:i + 3] for i in range(0, len(expected), 3))), 1)
            page.call("Page.close")
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_a_narrow_page_lists_the_folder_in_one_column_without_scrolling_sideways(self):
        work = tempfile.mkdtemp(prefix="glyphra-web-")
        try:
            path = os.path.join(work, "L" * 196 + ".FNT")
            with open(path, "wb") as f:
                f.write(bytes(4096))
            page = self.browser.new_page(360, 640)
            page.open(self.server.url)
            upload(page, path)
            self.assertLessEqual(page.eval("document.documentElement.scrollWidth"), 360)
            # One column, each button on the line of its own name.
            rows = page.eval("""[...document.querySelectorAll('#file-list li')].map(li => {
                const n = li.querySelector('.name').getBoundingClientRect();
                const b = li.querySelector('button').getBoundingClientRect();
                return [n.left, n.top, n.bottom, b.top, b.bottom, b.right]; })""")
            self.assertGreater(len(rows), 10)
            self.assertEqual(len({round(r[0]) for r in rows}), 1)
            for name_left, name_top, name_bottom, top, bottom, right in rows:
                self.assertLess(top, name_bottom)
                self.assertGreater(bottom, name_top)
                self.assertLessEqual(right, 360)
            page.call("Page.close")
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_a_pointer_between_css_pixels_lands_on_the_pixel_under_it(self):
        # A 1000 x 400 viewport makes the stage 426.66 px wide: a PC pixel
        # is 1.33 CSS pixels, and the picture starts between two of them.
        # Each point lies a fifth of a CSS pixel inside the PC pixel's edge.
        for column, row, offset in ((16, 190, .15), (41, 170, .85), (67, 150, .15), (108, 120, .85), (150, 100, .15),
                                    (176, 80, .85), (198, 61, .15), (249, 44, .85), (275, 28, .15), (310, 5, .85)):
            with self.subTest(column=column, row=row):
                page = self.browser.new_page(1000, 400)
                page.open(self.server.url + "?program=glyphra-probe")
                PageProgram(page).settle()
                left, top, width, height = page.eval("""(() => {
                    const r = document.getElementById('screen').getBoundingClientRect();
                    return [r.left, r.top, r.width, r.height]; })()""")
                stage = page.eval("document.getElementById('stage').getBoundingClientRect().width")
                self.assertNotEqual(stage, round(stage))
                self.assertNotEqual(left, round(left))
                page.key("Enter")
                PageProgram(page).settle()
                page.click(left + (column + offset) * width / 320, top + (row + offset) * height / 200)
                page.wait_for("glyphra.ended")
                text = page.eval("document.getElementById('text').textContent")
                # The driver counts 640 across mode 13h's 320 pixels.
                x, y = map(int, text.split("Klick ")[1].split(",")[:2])
                self.assertEqual((x // 2, y), (column, row))
                page.call("Page.close")

    def test_shift_tab_leaves_the_picture(self):
        page = self.open("?program=glyphra-probe")
        PageProgram(page).settle()
        self.assertEqual(page.eval("document.activeElement.id"), "stage")
        page.key("Tab", modifiers=8)
        self.assertNotEqual(page.eval("document.activeElement.id"), "stage")
        self.assertFalse(page.eval("glyphra.ended"))
        page.call("Page.close")

    def test_the_server_sends_the_page_alone_and_compressed(self):
        def get(path, gzip_ok=True):
            request = urllib.request.Request(self.server.url + path,
                                             headers={"Accept-Encoding": "gzip" if gzip_ok else "identity"})
            try:
                with urllib.request.urlopen(request, timeout=30) as answer:
                    return answer.status, dict(answer.headers), answer.read()
            except urllib.error.HTTPError as error:
                return error.code, dict(error.headers), b""

        for path in ("CMakeFiles/", "Makefile", "cmake_install.cmake", "../", "%2e%2e/CMakeCache.txt", ".hidden"):
            with self.subTest(path=path):
                self.assertEqual(get(path)[0], 404)
        with open(os.path.join(WEB_DIR, "kit.wasm"), "rb") as f:
            wasm = f.read()
        status, headers, body = get("kit.wasm")
        self.assertEqual((status, headers["Content-Type"], headers.get("Content-Encoding")),
                         (200, "application/wasm", "gzip"))
        self.assertLess(len(body), len(wasm) // 2)
        self.assertEqual(gzip.decompress(body), wasm)
        status, headers, body = get("kit.wasm", gzip_ok=False)
        self.assertEqual((status, headers.get("Content-Encoding"), body), (200, None, wasm))
        self.assertEqual(get("?program=editor")[1]["Content-Type"], "text/html; charset=utf-8")

    def test_two_tabs_saving_in_turn_keep_every_font(self):
        # Two tabs run the editor on the same folder and save in turn: new
        # fonts with F2, copies with the conversion, a deletion; a fresh tab
        # then lists what both made, and no temporary file of a save.
        first, second = self.open("?program=editor"), self.open("?program=editor")
        tabs = [PageProgram(first), PageProgram(second)]
        for tab in tabs:
            tab.settle()

        def new_font(tab, name):
            tab.run(Session().key("1").line(name).line("8").key("F2"))

        def convert_first_font(tab, name):  # A1.FNT is first in the picker
            tab.run(Session().key("4").key("Home").key("Enter").line(name).line("8"))

        def holds(tab, name):
            tab.page.wait_for("FS.analyzePath('/kit/my-fonts/%s').exists && !glyphra.syncing"
                              " && !glyphra.syncPending" % name)

        def fresh_listing():
            page = self.open("")
            names = page.eval(LISTED)
            stored = page.eval("FS.readdir('/kit/my-fonts')")
            page.call("Page.close")
            self.assertEqual([n for n in stored if n.endswith(".tmp")], [])
            return names

        new_font(tabs[1], "A1.FNT")
        new_font(tabs[0], "A2.FNT")
        listed = fresh_listing()
        self.assertIn("A1.FNT", listed)
        self.assertIn("A2.FNT", listed)

        convert_first_font(tabs[1], "A3")
        holds(tabs[0], "A1.FNT")
        convert_first_font(tabs[0], "A4")
        listed = fresh_listing()
        for name in ("A1.FNT", "A2.FNT", "A3.FNT", "A4.FNT", "KRAX16.FNT"):
            self.assertIn(name, listed)

        # A deletion in one tab stays one when the other saves next.
        holds(tabs[1], "A2.FNT")
        tabs[1].run(Session().key("7").key("Home").key("Down").key("Enter").line("j"))
        new_font(tabs[0], "A5.FNT")
        listed = fresh_listing()
        self.assertNotIn("A2.FNT", listed)
        for name in ("A1.FNT", "A3.FNT", "A4.FNT", "A5.FNT"):
            self.assertIn(name, listed)
        for tab in tabs:
            self.assertNotIn("A2.FNT", tab.page.eval(LISTED))
            tab.run(Session().key("0"))
            tab.page.wait_for("glyphra.ended")
            tab.page.call("Page.close")

    def test_a_save_the_storage_refuses_fails_and_keeps_the_work(self):
        page = self.open("?program=editor")
        program = PageProgram(page)
        program.settle()
        cell = (3 + 9 * (ord("A") % 35) + 2, 3 + 21 * (ord("A") // 35) + 2)
        program.run(Session().key("1").line("Q1.FNT").line("8").click(*cell).click(106 + 3, 11 + 3).key("Enter"))
        # The storage full: F2 shows the failed save, not a frozen screen.
        page.eval(REFUSE_WRITES)
        program.run(Session().key("F2"))
        self.assertTrue(page.eval("glyphra.storageFull"))
        page.wait_for("document.getElementById('storage').textContent.includes('belegt')")
        # The folder is as it was: no Q1.FNT, in this tab either.
        self.assertFalse(page.eval("FS.analyzePath('/kit/my-fonts/Q1.FNT').exists"))
        self.assertIn("voll", page.eval("document.getElementById('storage').textContent"))
        # A key brings the editing screen back; with room again, the next
        # save asks for a name (Enter keeps it) and keeps the work.
        page.eval("window.glyphraRefusing = false")
        program.run(Session().key("Enter").key("F2").line(""))
        page.wait_for("!glyphra.syncing && !glyphra.syncPending")
        self.assertFalse(page.eval("glyphra.storageFull"))
        fresh = self.open("")
        saved = bytes(fresh.eval("Array.from(FS.readFile('/kit/my-fonts/Q1.FNT'))"))
        self.assertEqual(len(saved), 256 * 8)
        self.assertEqual(saved[65 * 8], 0x80)  # A's top left pixel, set before the failed save
        self.assertNotIn("voll", fresh.eval("document.getElementById('storage').textContent"))
        for tab in (page, fresh):
            tab.call("Page.close")

    def test_an_upload_in_one_tab_reaches_the_other(self):
        work = tempfile.mkdtemp(prefix="glyphra-web-")
        try:
            path = os.path.join(work, "One.FNT")
            with open(path, "wb") as f:
                f.write(bytes(4096))
            first, second = self.open(""), self.open("")
            upload(first, path)
            second.wait_for("%s.includes('One.FNT') && !glyphra.syncing" % LISTED)
        finally:
            shutil.rmtree(work, ignore_errors=True)


# IndexedDB of the page refusing writes as a full storage does: the
# transaction aborts with a QuotaExceededError (DevTools' quota override does
# not reach IndexedDB's writes in this Chromium). Until glyphraRefusing is false.
REFUSE_WRITES = """(() => {
    window.glyphraRefusing = true;
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode) {
        const t = transaction.apply(this, arguments);
        if (mode !== 'readwrite' || !window.glyphraRefusing) return t;
        const full = new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        Object.defineProperty(t, 'error', {get: () => full});
        const objectStore = t.objectStore;
        t.objectStore = function () {
            const store = objectStore.apply(t, arguments);
            const put = store.put;
            store.put = function () {
                const request = put.apply(store, arguments);
                queueMicrotask(() => { try { t.abort(); } catch (e) {} });
                return request;
            };
            return store;
        };
        return t;
    };
    return true;
})()"""

# Whether leaving the page makes the browser ask first.
LEAVING_ASKS = ("(() => { const e = new Event('beforeunload', {cancelable: true});"
                " window.dispatchEvent(e); return e.defaultPrevented; })()")

# The files the page offers to start a program with.
CHOICES = "[...document.querySelectorAll('#choice-list button')].map(b => b.dataset.choice)"

# The names of the page's list of the user's folder.
LISTED = "[...document.querySelectorAll('#file-list button')].map(b => b.dataset.file)"


def upload(page, path):
    """Uploads a file with the page's button; returns once it is listed and kept."""
    root = page.call("DOM.getDocument")["root"]["nodeId"]
    node = page.call("DOM.querySelector", nodeId=root, selector="#upload")["nodeId"]
    page.call("DOM.setFileInputFiles", files=[path], nodeId=node)
    page.wait_for("%s.includes(%r) && !glyphra.syncing && !glyphra.syncPending" % (LISTED, os.path.basename(path)))



class ConverterPageTest(unittest.TestCase):
    """The converter of the module in the page: uploads of other types made
    into kit fonts, downloads in other types, the web-font preview; each
    against the native glyphra-convert."""

    @classmethod
    def setUpClass(cls):
        cls.server = browser.PageServer(WEB_DIR)
        cls.downloads = tempfile.mkdtemp(prefix="glyphra-downloads-")
        cls.browser = browser.Browser(downloads=cls.downloads)
        cls.work = tempfile.mkdtemp(prefix="glyphra-web-convert-")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)
        shutil.rmtree(cls.work, ignore_errors=True)

    def native(self, *args):
        """The native converter run in the work folder; returns what it wrote to the last argument."""
        subprocess.run([os.path.join(NATIVE, "convert", "glyphra-convert"), *args], cwd=self.work, check=True,
                       capture_output=True, timeout=120)
        with open(os.path.join(self.work, args[-1]), "rb") as f:
            return f.read()

    def source(self, name, origin):
        """A source font in the work folder: a copy of a system font, X11's 6x13 as BDF, or a kit font
        written by the native converter."""
        target = os.path.join(self.work, name)
        if origin == "pcf2bdf":
            subprocess.run(["pcf2bdf", "-o", target, "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz"],
                           check=True, capture_output=True)
        elif origin.startswith("/"):
            shutil.copy(origin, target)
        else:
            self.native(os.path.join(ROOT, "FONTS", origin), name)
        return target

    def folder_file(self, page, name):
        return bytes(page.eval("Array.from(FS.readFile('/kit/my-fonts/%s'))" % name))

    def download(self, page, selector, name):
        """Clicks a button of the page and returns the bytes of the download `name`."""
        click(page, selector)
        begun = self.browser.wait_event("Browser.downloadWillBegin")["params"]
        event = None
        while True:
            event = self.browser.wait_event("Browser.downloadProgress")["params"]
            if event["state"] != "inProgress":
                break
        self.assertEqual(begun["suggestedFilename"], name)
        self.assertEqual(event["state"], "completed")
        path = os.path.join(self.downloads, name)
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        return data

    def wait_downloads(self, count):
        """Until `count` downloads have completed."""
        done = set()
        while len(done) < count:
            event = self.browser.wait_event("Browser.downloadProgress")["params"]
            if event["state"] == "completed":
                done.add(event["guid"])

    def test_an_uploaded_font_of_another_type_becomes_the_kit_font_the_native_converter_makes(self):
        # (source, where it comes from, target, pixel size); DejaVu's cells
        # are too wide at 16 pixels: the page shows the converter's refusal,
        # and with cropping allowed makes what the converter makes with
        # --crop. A kit-made WOFF2 comes back at its own size as it was.
        # The last one goes into the kit's codes as code page 850 has them.
        terminus = "/usr/share/consolefonts/Lat15-Terminus16.psf.gz"
        cases = (("Lat15-Terminus16.psf.gz", terminus, "TERMINUS.FNT", None, None),
                 ("6x13.bdf", "pcf2bdf", "6X13.GL2", None, None),
                 ("DejaVuSansMono.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "DEJAVU.GL1", 16, None),
                 ("krax16.woff2", "KRAX16.FNT", "KRAXBACK.FNT", None, None),
                 ("Lat15-Terminus16.psf.gz", terminus, "TERM850.GL1", None, 850))
        page = self.browser.new_page(*VIEWPORT)
        page.open(self.server.url)
        for name, system_file, target, size, code_page in cases:
            with self.subTest(source=name, code_page=code_page):
                path = self.source(name, system_file)
                options = ["--size=%d" % size] if size else []
                options += ["--codepage=%d" % code_page] if code_page else []
                offer = '.offer[data-source="%s"]' % name
                root = page.call("DOM.getDocument")["root"]["nodeId"]
                node = page.call("DOM.querySelector", nodeId=root, selector="#upload")["nodeId"]
                page.call("DOM.setFileInputFiles", files=[path], nodeId=node)
                page.wait_for("document.querySelector('%s') !== null" % offer)
                stem, kind = os.path.splitext(target)
                page.eval("""(() => { const o = document.querySelector('%s');
                    o.querySelector('.target-name').value = '%s'; o.querySelector('.target-type').value = '%s';
                    const size = o.querySelector('.pixel-size'); if (size) size.value = '%s';
                    o.querySelector('.code-page').value = '%s'; })()"""
                          % (offer, stem, kind[1:], size or "", code_page or ""))
                # An upload is offered, not stored as it is.
                self.assertNotIn(name, page.eval(LISTED))
                self.assertEqual(page.eval("document.querySelector('%s .pixel-size') !== null" % offer),
                                 name.endswith(("ttf", "woff2")))
                click(page, offer + " .make")
                if size:
                    said = page.eval("document.querySelector('%s .messages').textContent" % offer)
                    self.assertIn("Mit --crop wird trotzdem umgewandelt", said)
                    self.assertNotIn(target, page.eval(LISTED))
                    click(page, offer + " .crop")
                    click(page, offer + " .make")
                    options.append("--crop")
                page.wait_for("%s.includes('%s') && !glyphra.syncing && !glyphra.syncPending" % (LISTED, target))
                self.assertEqual(self.folder_file(page, target), self.native(*options, name, target))
                # What the converter said stays on the page.
                if size:
                    self.assertIn(target + ": Beschnitten", page.eval("document.getElementById('convert-offers').textContent"))
        with open(os.path.join(ROOT, "FONTS", "KRAX16.FNT"), "rb") as f:
            self.assertEqual(self.folder_file(page, "KRAXBACK.FNT"), f.read())
        # A broken file: the converter's error on the page, nothing in the folder.
        broken = os.path.join(self.work, "broken.bdf")
        with open(broken, "wb") as f:
            f.write(b"STARTFONT 2.1\nFONT x\nCHARS 1\nSTARTCHAR A\nBITMAP\nzz\n")
        root = page.call("DOM.getDocument")["root"]["nodeId"]
        node = page.call("DOM.querySelector", nodeId=root, selector="#upload")["nodeId"]
        page.call("DOM.setFileInputFiles", files=[broken], nodeId=node)
        page.wait_for("document.querySelector('.offer[data-source=\"broken.bdf\"]') !== null")
        click(page, '.offer[data-source="broken.bdf"] .make')
        said = page.eval("document.querySelector('.offer[data-source=\"broken.bdf\"] .messages').textContent")
        self.assertIn("»broken.bdf«", said)
        self.assertNotIn("BROKEN.FNT", page.eval(LISTED))
        # The new fonts are kept: a reload lists them.
        page.open(self.server.url)
        for _, _, target, _, _ in cases:
            self.assertIn(target, page.eval(LISTED))

    def test_a_kit_font_downloads_in_each_type_as_the_native_converter_writes_it(self):
        shutil.copy(os.path.join(ROOT, "FONTS", "KRAX16.FNT"), self.work)
        page = self.browser.new_page(*VIEWPORT)
        page.open(self.server.url)
        page.wait_for("!glyphra.syncing && !glyphra.syncPending")
        offered = page.eval("[...document.querySelectorAll('select.download-type[data-file=\"KRAX16.FNT\"] option')]"
                            ".map(o => o.value)")
        for kind in ("psf", "bdf", "otb", "png", "ttf", "woff2", "GL2", "gfx"):
            with self.subTest(type=kind):
                self.assertIn(kind, offered)
                page.eval("(s => { s.value = '%s'; s.dispatchEvent(new Event('change')); })"
                          "(document.querySelector('select.download-type[data-file=\"KRAX16.FNT\"]'))" % kind)
                target = "KRAX16." + ("h" if kind == "gfx" else kind)
                got = self.download(page, 'button.download-as[data-file="KRAX16.FNT"]', target)
                self.assertEqual(got, self.native(*(["--to", kind] if kind == "gfx" else []), "KRAX16.FNT", target))
        # A BMFont: its descriptor and its page.
        page.eval("(s => { s.value = 'bmfont'; s.dispatchEvent(new Event('change')); })"
                  "(document.querySelector('select.download-type[data-file=\"KRAX16.FNT\"]'))")
        click(page, 'button.download-as[data-file="KRAX16.FNT"]')
        self.wait_downloads(2)
        self.native("--to", "bmfont", "KRAX16.FNT", "KRAX16.fnt")
        for name in ("KRAX16.fnt", "KRAX16_0.png"):
            with open(os.path.join(self.downloads, name), "rb") as f, open(os.path.join(self.work, name), "rb") as g:
                self.assertEqual(f.read(), g.read(), name)
        # The preview's button: the TTF and WOFF2, and CSS that uses them at
        # the native size (in a tab of its own: a browser lets a tab download
        # several files at once only the first time unless the person allows it).
        page = self.browser.new_page(*VIEWPORT)
        page.open(self.server.url)
        page.wait_for("document.querySelector('.preview[data-file=\"KRAX16.FNT\"].loaded') !== null")
        click(page, '.preview[data-file="KRAX16.FNT"] .webfont-download')
        self.wait_downloads(3)
        for kind in ("ttf", "woff2"):
            with open(os.path.join(self.downloads, "KRAX16." + kind), "rb") as f:
                self.assertEqual(f.read(), self.native("KRAX16.FNT", "KRAX16." + kind))
        with open(os.path.join(self.downloads, "KRAX16.css"), encoding="utf-8") as f:
            css = f.read()
        for part in ('@font-face', 'src: url("KRAX16.woff2") format("woff2")', "font-size: 16px",
                     "line-height: 16px"):
            self.assertIn(part, css)

    def test_the_preview_draws_the_kit_s_pixels_and_follows_a_save(self):
        # KRAX16 in the browser from its WOFF2, against the kit's own picture
        # of each glyph (its PNG sheet: 16 x 16 cells of 8 x 16, a grid
        # line between them) laid out as the kit draws text, in cells of
        # width 8 and spacing 1 (an FNT's), at the native size and twice it.
        self.native(os.path.join(ROOT, "FONTS", "KRAX16.FNT"), "krax16.png")
        _, sheet_width, sheet = png_gray(os.path.join(self.work, "krax16.png"))
        page = self.browser.new_page(*VIEWPORT)
        page.open(self.server.url)
        row = '.preview[data-file="KRAX16.FNT"]'
        page.wait_for("document.querySelector('%s.loaded') !== null" % row)
        text = "Grüße, Welt! 0123 ÄÖÜ"
        page.eval("(f => { f.value = ''; f.focus(); })(document.getElementById('preview-text'))")
        page.type(text)
        codes = text.encode("cp437")
        for scale in (1, 2):
            with self.subTest(scale=scale):
                expected = []
                for y in range(16 * scale):
                    for x in range(9 * len(codes) * scale):
                        code, column = codes[x // (9 * scale)], (x // scale) % 9
                        sx = 1 + (code % 16) * 9 + column
                        sy = 1 + (code // 16) * 17 + y // scale
                        expected.append(column < 8 and sheet[sy * sheet_width + sx] < 128)
                drawn = self.line_pixels(page, "%s .preview-%dx" % (row, scale), 9 * len(codes) * scale, 16 * scale)
                wrong = sum(1 for a, b in zip(expected, drawn) if a != b)
                self.assertEqual(wrong, 0, "%d of %d pixels differ at %dx" % (wrong, len(expected), scale))
                self.assertGreater(sum(expected), 100)
        # A save of the font (here: its file changed, and the folder synced,
        # as after the editor's F2) draws it anew: the first glyph of the
        # text, cleared, is no longer drawn.
        page.eval("""(() => { const path = '/kit/my-fonts/KRAX16.FNT'; const bytes = FS.readFile(path);
            bytes.fill(0, 16 * 'G'.charCodeAt(0), 16 * 'G'.charCodeAt(0) + 16); FS.writeFile(path, bytes);
            Module.glyphraSyncFiles(); })()""")
        page.wait_for("!glyphra.syncing && !glyphra.syncPending && document.querySelector('%s.loaded') !== null" % row)
        drawn = self.line_pixels(page, row + " .preview-1x", 18, 16)
        self.assertFalse(any(drawn[y * 18 + x] for y in range(16) for x in range(9)))
        self.assertTrue(any(drawn[y * 18 + x] for y in range(16) for x in range(9, 18)))

    def test_a_font_the_editor_saves_is_previewed_at_once(self):
        # A new GL2 font "demo", 8 rows high, whose A is one pixel top left,
        # saved with F2 in the editor of the same tab.
        square = (106 + 3, 11 + 3)
        session = Session().key("2").line("demo").line("8").line("3").line("1")
        session.click(3 + 9 * (65 % 35) + 2, 3 + 21 * (65 // 35) + 2).click(*square).key("Enter").key("F2")
        page = self.browser.new_page(*VIEWPORT)
        page.open(self.server.url + "?program=editor")
        program = PageProgram(page)
        program.settle()
        self.assertEqual(page.eval("document.querySelector('.preview[data-file=\"demo.GL2\"]')"), None)
        program.run(session)
        row = '.preview[data-file="demo.GL2"]'
        page.wait_for("document.querySelector('%s.loaded') !== null" % row)
        page.eval("(f => { f.value = 'A'; f.dispatchEvent(new Event('input')); })(document.getElementById('preview-text'))")
        for scale in (1, 2):
            with self.subTest(scale=scale):
                drawn = self.line_pixels(page, "%s .preview-%dx" % (row, scale), 8 * scale, 8 * scale)
                dark = {(i % (8 * scale), i // (8 * scale)) for i, d in enumerate(drawn) if d}
                self.assertEqual(dark, {(x, y) for x in range(scale) for y in range(scale)})

    def test_a_font_written_while_the_folder_syncs_is_kept(self):
        # A conversion (or an upload) that lands while a sync is under way.
        page = self.browser.new_page(*VIEWPORT)
        page.open(self.server.url)
        page.wait_for("!glyphra.syncing && !glyphra.syncPending")
        page.eval("""(() => { FS.writeFile('/kit/my-fonts/FIRST.FNT', new Uint8Array(4096)); Module.glyphraSyncFiles();
            setTimeout(() => { FS.writeFile('/kit/my-fonts/SECOND.FNT', new Uint8Array(4096));
                               Module.glyphraSyncFiles(); }, 0); })()""")
        page.wait_for("%s.includes('SECOND.FNT') && !glyphra.syncing && !glyphra.syncPending" % LISTED)
        page.open(self.server.url)
        for name in ("FIRST.FNT", "SECOND.FNT"):
            self.assertIn(name, page.eval(LISTED))

    def line_pixels(self, page, selector, width, height):
        """Whether each pixel of the first width x height of an element is dark, from a screenshot."""
        box = page.eval("""(() => { const e = document.querySelector('%s'); e.scrollIntoView();
            const r = e.getBoundingClientRect(); return [r.left + scrollX, r.top + scrollY]; })()""" % selector)
        page.eval("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
        shot = page.call("Page.captureScreenshot", format="png",
                         clip={"x": round(box[0]), "y": round(box[1]), "width": width, "height": height, "scale": 1})
        picture = os.path.join(self.work, "line.png")
        with open(picture, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        _, picture_width, pixels = png_gray(picture)
        self.assertEqual(picture_width, width)
        return [p < 128 for p in pixels]


def png_gray(path):
    """(height, width, one byte a pixel) of a PNG (ImageMagick)."""
    size = subprocess.run(["convert", path, "-format", "%w %h", "info:"], check=True, capture_output=True).stdout.split()
    pixels = subprocess.run(["convert", path, "-depth", "8", "gray:-"], check=True, capture_output=True).stdout
    return int(size[1]), int(size[0]), pixels


def click(page, selector):
    """A real click in the middle of an element of the page."""
    box = page.eval("""(() => { const e = document.querySelector('%s'); if (!e) return null; e.scrollIntoView();
        const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()""" % selector)
    if box is None:
        raise AssertionError("no %s on the page" % selector)
    page.click(*box)


def main():
    global WEB_DIR, NATIVE
    if len(sys.argv) < 3:
        print("usage: web_test.py WEB_DIR NATIVE_BUILD [unittest options]", file=sys.stderr)
        return 2
    WEB_DIR, NATIVE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if browser.find_chromium() is None:
        print("skipped: no chromium (set GLYPHRA_CHROMIUM)")
        return 77
    for name in ("index.html", "page.js", "convert_page.js", "kit.js", "kit.wasm", "kit.data"):
        if not os.path.exists(os.path.join(WEB_DIR, name)):
            print("%s has no %s: build the page first (./kit.sh web)" % (WEB_DIR, name), file=sys.stderr)
            return 1
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
