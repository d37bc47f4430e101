#!/usr/bin/env python3
"""The kit's fonts as web fonts in headless Chromium: a page loads each
font's WOFF2 with @font-face and writes its glyphs at the native size, one
in each cell of the kit's own PNG sheet of the font (16 x 16 cells, one
pixel of grid around each); every cell shows the sheet's pixels, and at two
and three times the size each pixel as a square.

    webfont_test.py CONVERTER FONTS_DIR

Code 0 stays out: a page cannot write U+0000. Exits 77 when there is no
Chromium."""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

CONVERTER = None
FONTS = None
KIT_TYPES = (".fnt", ".gl1", ".gl2")


# The graphic characters code page 437 shows at the codes of the control characters.
GRAPHICS = "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
           "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"


def character(code):
    if code < 32:
        return GRAPHICS[code - 1]
    return "\u2302" if code == 127 else bytes([code]).decode("cp437")


def gray(path, scale=1):
    """(width, height, one byte a pixel) of a PNG, each pixel `scale` x `scale` (ImageMagick)."""
    resize = ["-scale", "%d%%" % (100 * scale)] if scale > 1 else []
    size = subprocess.run(["convert", path, *resize, "-format", "%w %h", "info:"], check=True,
                          capture_output=True).stdout.split()
    pixels = subprocess.run(["convert", path, *resize, "-depth", "8", "gray:-"], check=True, capture_output=True).stdout
    return int(size[0]), int(size[1]), pixels


def cell_size(sheet_width, sheet_height):
    # The sheet is 16 cells and 17 grid lines a side.
    return (sheet_width - 17) // 16, (sheet_height - 17) // 16


def page_html(font_file, cell_width, cell_height, width, height, scale=1):
    spans = []
    for code in range(1, 256):
        char = character(code)
        left = (1 + (code % 16) * (cell_width + 1)) * scale
        top = (1 + (code // 16) * (cell_height + 1)) * scale
        spans.append('<span style="left:%dpx;top:%dpx">&#x%X;</span>' % (left, top, ord(char)))
    return """<!DOCTYPE html><html><head><meta charset="utf-8"><style>
@font-face { font-family: Kit; src: url(%s) format("woff2"); }
html, body { margin: 0; background: #fff; }
#sheet { position: relative; width: %dpx; height: %dpx; font: %dpx/%dpx Kit; color: #000;
         -webkit-font-smoothing: none; font-smooth: never; font-kerning: none; }
#sheet span { position: absolute; white-space: pre; }
</style></head><body><div id="sheet">%s</div></body></html>
""" % (font_file, width, height, cell_height * scale, cell_height * scale, "".join(spans))


class WebFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="glyphra-webfont-")
        cls.server = browser.Server(cls.work)
        cls.browser = browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_every_kit_font_shows_its_sheet_s_pixels(self):
        fonts = sorted(f for f in os.listdir(FONTS) if os.path.splitext(f)[1].lower() in KIT_TYPES)
        self.assertGreaterEqual(len(fonts), 6)
        for font in fonts:
            with self.subTest(font=font):
                self.check(font)

    def test_at_two_and_three_times_the_size_every_pixel_is_a_square(self):
        for font, scale in (("KRAX16.FNT", 2), ("old-germ.gl2", 3)):
            with self.subTest(font=font, scale=scale):
                self.check(font, scale)

    def check(self, font, scale=1):
        stem = os.path.splitext(font)[0].replace("-", "")
        woff2, sheet = stem + ".woff2", os.path.join(self.work, stem + ".png")
        for target in (os.path.join(self.work, woff2), sheet):
            subprocess.run([CONVERTER, os.path.join(FONTS, font), target], check=True, capture_output=True)
        cell_width, cell_height = cell_size(*gray(sheet)[:2])
        width, height, expected = gray(sheet, scale)
        stem += "-%dx" % scale
        with open(os.path.join(self.work, stem + ".html"), "w", encoding="utf-8") as f:
            f.write(page_html(woff2, cell_width, cell_height, width, height, scale))
        page = self.browser.new_page(width + 16, height + 16)
        page.call("Page.navigate", url=self.server.url + stem + ".html")
        page.wait_for("document.readyState === 'complete'")
        loaded = page.eval("document.fonts.load('%dpx Kit').then(faces => faces.length)" % (cell_height * scale))
        self.assertEqual(loaded, 1, "%s: the browser did not take the WOFF2" % font)
        page.eval("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
        shot = page.call("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
        picture = os.path.join(self.work, stem + "-page.png")
        with open(picture, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        page_width, page_height, drawn = gray(picture)
        self.assertEqual((page_width, page_height), (width, height))
        wrong = []
        for code in range(1, 256):
            left = (1 + (code % 16) * (cell_width + 1)) * scale
            top = (1 + (code // 16) * (cell_height + 1)) * scale
            for y in range(top, top + cell_height * scale):
                row = y * width
                if any((expected[row + x] < 128) != (drawn[row + x] < 128)
                       for x in range(left, left + cell_width * scale)):
                    wrong.append(code)
                    break
        self.assertEqual(wrong, [], "%s: cells that differ from the sheet (%s)" % (font, picture))


def main():
    global CONVERTER, FONTS
    if len(sys.argv) < 3:
        print("usage: webfont_test.py CONVERTER FONTS_DIR [unittest options]", file=sys.stderr)
        return 2
    CONVERTER, FONTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if browser.find_chromium() is None:
        print("skipped: no chromium (set GLYPHRA_CHROMIUM)")
        return 77
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
