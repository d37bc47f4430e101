#!/usr/bin/env python3
"""Makes the kit's font files in FONTS/.

Every font is built from a freely licensed bitmap font of a Debian package
(console-setup-linux: Linux console PSF fonts; xfonts-base: X11 PCF fonts) or
from glyphs drawn by us in tools/fonts/*.txt.  Each CP437 code is mapped
through Unicode to a glyph of the source font; box drawing and block
characters that a source lacks are drawn to the cell size, and the few other
gaps are filled from a second source or from our drawings.  FONTS/SOURCES.md
says which file comes from where.

The output is the same byte for byte on every run.

Usage: tools/make_fonts.py [--out DIR] [--preview DIR]
  --out DIR      where the fonts go (default: FONTS/ beside tools/)
  --preview DIR  also draw every font file of the output directory into a
                 PNG picture there, as the kit's renderers would draw it
"""
import argparse
import gzip
import struct
import subprocess
import sys
import zlib
from pathlib import Path

from console_font import CellFont, cp437_unicode, load_psf

ROOT = Path(__file__).resolve().parent.parent
DRAWINGS = ROOT / "tools" / "fonts"
CONSOLE_FONTS = Path("/usr/share/consolefonts")
X11_MISC = Path("/usr/share/fonts/X11/misc")

PACKAGES = {
    "console-setup-linux": CONSOLE_FONTS,
    "xfonts-base": X11_MISC,
}


class SourceMissing(Exception):
    pass


CP437 = cp437_unicode()
UNICODE_TO_CP437 = {cp: code for code, cp in enumerate(CP437)}

# Look-alikes tried when a source has no glyph for a code point.
ALTERNATIVES = {
    0x25BA: [0x25B6, 0x25B8], 0x25C4: [0x25C0, 0x25C2], 0x25AC: [0x2582],
    0x263C: [0x2600], 0x21A8: [0x2195], 0x221F: [0x2514], 0x2302: [0x2616],
    0x00DF: [0x03B2], 0x03B2: [0x00DF], 0x00B5: [0x03BC], 0x03BC: [0x00B5],
    0x2205: [0x03C6, 0x00F8], 0x03C6: [0x2205, 0x00F8], 0x2208: [0x03B5],
    0x03B5: [0x2208], 0x2219: [0x00B7, 0x2022], 0x00B7: [0x2219],
    0x2022: [0x00B7, 0x2219], 0x2126: [0x03A9], 0x03A9: [0x2126],
}


# ---------------------------------------------------------------------------
# Glyphs.  A glyph is a tuple of `height` row integers for a cell of `width`
# columns; pixel x (0 = left) of a row is bit (width - 1 - x).

def load_pcf(path):
    """Reads an X11 PCF font (gzip-compressed or not) onto its character cell."""
    raw = path.read_bytes()
    data = gzip.decompress(raw) if raw[:2] == b"\x1f\x8b" else raw
    if data[:4] != b"\x01fcp":
        raise ValueError(f"{path}: not a PCF font")
    tables = {}
    for i in range(struct.unpack_from("<I", data, 4)[0]):
        kind, fmt, size, offset = struct.unpack_from("<4I", data, 8 + 16 * i)
        tables[kind] = offset

    def table(kind):
        offset = tables[kind]
        fmt = struct.unpack_from("<I", data, offset)[0]
        return offset + 4, fmt, ">" if fmt & 4 else "<"

    # properties: the charset tells how to read the encoding
    pos, fmt, e = table(1)
    nprops = struct.unpack_from(e + "i", data, pos)[0]
    props_raw = [struct.unpack_from(e + "iBi", data, pos + 4 + 9 * i) for i in range(nprops)]
    strings = pos + 4 + 9 * nprops + ((4 - (nprops & 3)) & 3) + 4

    def text(offset):
        end = data.index(b"\0", strings + offset)
        return data[strings + offset:end].decode("latin-1")

    props = {text(n): (text(v) if is_str else v) for n, is_str, v in props_raw}
    registry = props.get("CHARSET_REGISTRY", "")
    charset = (registry + "-" + str(props.get("CHARSET_ENCODING", ""))).upper()
    if charset not in ("ISO10646-1", "ISO8859-1", "ISO646.1991-IRV"):
        raise ValueError(f"{path}: charset {charset} cannot be mapped to Unicode")

    # accelerators: font ascent and descent, the character cell's height
    pos, fmt, e = table(0x100 if 0x100 in tables else 2)
    ascent, descent = struct.unpack_from(e + "ii", data, pos + 8)

    pos, fmt, e = table(4)
    metrics = []
    if fmt & 0x100:
        count = struct.unpack_from(e + "h", data, pos)[0]
        for i in range(count):
            m = data[pos + 2 + 5 * i:pos + 7 + 5 * i]
            metrics.append(tuple(v - 0x80 for v in m))
    else:
        count = struct.unpack_from(e + "i", data, pos)[0]
        for i in range(count):
            metrics.append(struct.unpack_from(e + "5h", data, pos + 4 + 12 * i))

    pos, fmt, e = table(8)
    count = struct.unpack_from(e + "i", data, pos)[0]
    offsets = struct.unpack_from(e + f"{count}i", data, pos + 4)
    bits = pos + 4 + 4 * count + 16
    pad = 1 << (fmt & 3)
    unit = 1 << ((fmt >> 4) & 3)
    msb_bits = bool(fmt & 8)
    msb_bytes = bool(fmt & 4)

    pos, fmt, e = table(0x20)
    min2, max2, min1, max1, _ = struct.unpack_from(e + "5h", data, pos)
    n = (max2 - min2 + 1) * (max1 - min1 + 1)
    indices = struct.unpack_from(e + f"{n}H", data, pos + 10)

    width = max(m[2] for m in metrics)
    height = ascent + descent
    glyphs = {}
    for i, index in enumerate(indices):
        if index == 0xFFFF:
            continue
        cp = ((i // (max2 - min2 + 1) + min1) << 8) | (i % (max2 - min2 + 1) + min2)
        left, right, _adv, g_ascent, g_descent = metrics[index]
        g_width = right - left
        row_bytes = ((g_width + 7) // 8 + pad - 1) // pad * pad
        rows = [0] * height
        start = bits + offsets[index]
        for r in range(g_ascent + g_descent):
            row = bytearray(data[start + r * row_bytes:start + (r + 1) * row_bytes])
            if msb_bytes != msb_bits and unit > 1:
                for u in range(0, len(row), unit):
                    row[u:u + unit] = row[u:u + unit][::-1]
            if not msb_bits:
                row = bytearray(int(f"{b:08b}"[::-1], 2) for b in row)
            value = int.from_bytes(row, "big") >> (row_bytes * 8 - g_width) if g_width else 0
            y = ascent - g_ascent + r
            if 0 <= y < height:
                # place the ink at its left bearing inside the cell
                shift = width - left - g_width
                rows[y] = (value << shift if shift >= 0 else value >> -shift) & ((1 << width) - 1)
        glyphs[cp] = tuple(rows)
    return CellFont(path.name, width, height, glyphs)


# ---------------------------------------------------------------------------
# Glyphs drawn to the cell: box drawing, blocks and shades

# Arms of the CP437 box drawing characters: up, down, left, right; 1 = single, 2 = double.
BOX_ARMS = {
    0x2502: "1100", 0x2524: "1110", 0x2561: "1120", 0x2562: "2210", 0x2556: "0210",
    0x2555: "0120", 0x2563: "2220", 0x2551: "2200", 0x2557: "0220", 0x255D: "2020",
    0x255C: "2010", 0x255B: "1020", 0x2510: "0110", 0x2514: "1001", 0x2534: "1011",
    0x252C: "0111", 0x251C: "1101", 0x2500: "0011", 0x253C: "1111", 0x255E: "1102",
    0x255F: "2201", 0x255A: "2002", 0x2554: "0202", 0x2569: "2022", 0x2566: "0222",
    0x2560: "2202", 0x2550: "0022", 0x256C: "2222", 0x2567: "1022", 0x2568: "2011",
    0x2564: "0122", 0x2565: "0211", 0x2559: "2001", 0x2558: "1002", 0x2552: "0102",
    0x2553: "0201", 0x256B: "2211", 0x256A: "1122", 0x2518: "1010", 0x250C: "0101",
}
BLOCKS = (0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593)


def is_cell_graphic(cp):
    return cp in BOX_ARMS or cp in BLOCKS


def draw_box(arms, width, height):
    """Box drawing character on a width x height cell, lines one pixel wide.

    Single lines run through the centre (xc, yc); double lines one pixel to
    either side.  Each line ends where it meets the lines of the arms beside it,
    so corners and junctions of double lines stay open as they should.
    """
    up, down, left, right = (int(a) for a in arms)
    xc, yc = (width - 1) // 2, height // 2
    pixels = set()

    def reach(own, opposite, near, far, offset):
        # how far past the centre a line of an arm goes (negative: stops before it)
        if offset == 0:
            if opposite:
                return 1
            if near == 2 and far == 2:
                return -1
            return 1 if 2 in (near, far) else 0
        side, other = (near, far) if offset < 0 else (far, near)
        if side:
            return -1 if side == 2 else 0
        if opposite:
            return 1
        return 1 if other == 2 else 0

    def offsets(weight):
        return (0,) if weight == 1 else (-1, 1)

    for weight, opposite, sign in ((up, down, -1), (down, up, 1)):
        if weight:
            for d in offsets(weight):
                t = reach(weight, opposite, left, right, d)
                x = xc + d
                rows = range(0, yc + t + 1) if sign < 0 else range(yc - t, height)
                pixels.update((x, y) for y in rows)
    for weight, opposite, sign in ((left, right, -1), (right, left, 1)):
        if weight:
            for d in offsets(weight):
                t = reach(weight, opposite, up, down, d)
                y = yc + d
                cols = range(0, xc + t + 1) if sign < 0 else range(xc - t, width)
                pixels.update((x, y) for x in cols)
    return pixels_to_rows(pixels, width, height)


def draw_block(cp, width, height):
    def on(x, y):
        if cp == 0x2580:
            return y < height // 2
        if cp == 0x2584:
            return y >= height // 2
        if cp == 0x2588:
            return True
        if cp == 0x258C:
            return x < width // 2
        if cp == 0x2590:
            return x >= width // 2
        light = (x + 2 * (y % 2)) % 4 == 2
        if cp == 0x2591:
            return light
        if cp == 0x2592:
            return (x + y) % 2 == 0
        return not light  # 0x2593
    return pixels_to_rows({(x, y) for y in range(height) for x in range(width) if on(x, y)}, width, height)


def draw_cell_graphic(cp, width, height):
    if cp in BOX_ARMS:
        return draw_box(BOX_ARMS[cp], width, height)
    return draw_block(cp, width, height)


def pixels_to_rows(pixels, width, height):
    rows = [0] * height
    for x, y in pixels:
        if 0 <= x < width and 0 <= y < height:
            rows[y] |= 1 << (width - 1 - x)
    return tuple(rows)


# ---------------------------------------------------------------------------
# Our drawings: tools/fonts/*.txt, glyphs as grids of '#' (ink) and '.'.
#
#   # comment
#   glyph 164 heart
#   .##..##.
#   ...

def load_drawings(name):
    path = DRAWINGS / name
    if not path.exists():
        raise SourceMissing(f"drawing file {path} is missing")
    glyphs, current = {}, None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#") and set(line) - set("#."):
            continue
        if line.startswith("glyph "):
            current = int(line.split()[1])
            glyphs[current] = []
            continue
        if current is None or set(line) - set("#."):
            raise ValueError(f"{path}:{number}: unexpected line {line!r}")
        glyphs[current].append(line)
    result = {}
    for code, lines in glyphs.items():
        pixels = {(x, y) for y, row in enumerate(lines) for x, ch in enumerate(row) if ch == "#"}
        result[code] = (pixels, len(lines))
    return result


# ---------------------------------------------------------------------------
# Font sources and the fonts we make

def package_version(package):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}", package],
                             capture_output=True, text=True, check=False)
    except FileNotFoundError:
        raise SourceMissing("dpkg-query not found: the sources are Debian packages")
    status, _, version = out.stdout.partition("\t")
    if out.returncode != 0 or not status.endswith(" installed"):
        raise SourceMissing(f"Debian package {package} is not installed (apt-get install {package})")
    return version


class Source:
    """One font file of a package, placed on the target cell.

    dy: rows added above the source cell (negative: rows cut off at the top);
    dx: source columns cut off at the left (negative: columns added).
    """
    _cache = {}

    def __init__(self, package, filename, dy=0, dx=0):
        self.package, self.filename, self.dy, self.dx = package, filename, dy, dx

    @property
    def path(self):
        return PACKAGES[self.package] / self.filename

    def font(self):
        if self.filename not in Source._cache:
            package_version(self.package)
            if not self.path.exists():
                raise SourceMissing(f"{self.path} is missing (Debian package {self.package})")
            loader = load_pcf if ".pcf" in self.filename else load_psf
            Source._cache[self.filename] = loader(self.path)
        return Source._cache[self.filename]


def console(name, **placement):
    return Source("console-setup-linux", name + ".psf.gz", **placement)


def misc(name, **placement):
    return Source("xfonts-base", name + ".pcf.gz", **placement)


class Plan:
    """A font file to make.

    kind: FNT, GL1 or GL2; cell: columns of the glyph cell the glyphs are laid
    out on (8 for FNT; for GL2 the glyphs are then packed to their ink);
    header: the three header bytes (FNT: none, the file has no header);
    boxes: "drawn" to draw every box and block character to the cell,
    "source" to take them from the sources where they have them;
    drawings: a file of tools/fonts whose glyphs replace those of the sources;
    style: a function applied to every glyph taken from a source
    ((code point, rows, source width) -> rows).
    """

    def __init__(self, name, kind, height, cell, header, sources, boxes="source",
                 drawings=None, style=None, note=""):
        self.name, self.kind, self.height, self.cell = name, kind, height, cell
        self.header, self.sources, self.boxes = header, sources, boxes
        self.drawings, self.style, self.note = drawings, style, note


def place(rows, src_width, dy, dx, width, height):
    """Moves a source glyph onto the target cell; None if its ink does not fit.

    A glyph whose ink lies outside the columns the placement gives but is
    narrow enough is moved sideways just as far as needed.
    """
    pixels = {(x - dx, y + dy) for y, r in enumerate(rows) for x in range(src_width)
              if r >> (src_width - 1 - x) & 1}
    if not pixels:
        return set()
    xs = [x for x, _ in pixels]
    ys = [y for _, y in pixels]
    if min(ys) < 0 or max(ys) >= height or max(xs) - min(xs) >= width:
        return None
    shift = -min(xs) if min(xs) < 0 else (width - 1 - max(xs) if max(xs) >= width else 0)
    return {(x + shift, y) for x, y in pixels}


def mirrored(pixels):
    """The glyph mirrored left to right within its own ink."""
    if not pixels:
        return pixels
    left = min(x for x, _ in pixels)
    right = max(x for x, _ in pixels)
    return {(left + right - x, y) for x, y in pixels}


def inverse_in_block(block, pixels):
    """The glyph cut out of a full block, centred (for the inverse bullet and circle)."""
    if not pixels:
        return block
    bx = (min(x for x, _ in block) + max(x for x, _ in block)) // 2
    gx = (min(x for x, _ in pixels) + max(x for x, _ in pixels)) // 2
    by = (min(y for _, y in block) + max(y for _, y in block)) // 2
    gy = (min(y for _, y in pixels) + max(y for _, y in pixels)) // 2
    return block - {(x + bx - gx, y + by - gy) for x, y in pixels}


def triangle(cp, width, height):
    """Solid pointer triangle (up, down, right, left) centred in the cell."""
    if cp in (0x25B2, 0x25BC):
        half = (width - 1) // 2
        rows = half + 1
        top = (height - rows) // 2
        pixels = {(x, top + r) for r in range(rows) for x in range(half - r, half + r + 1)}
        return pixels if cp == 0x25B2 else {(x, 2 * top + rows - 1 - y) for x, y in pixels}
    reach = min(width - 1, (height - 1) // 2)
    top = (height - 1) // 2 - reach
    pixels = {(c, top + reach + d) for c in range(reach + 1) for d in range(-(reach - c), reach - c + 1)}
    return pixels if cp == 0x25BA else {(reach - x, y) for x, y in pixels}


def with_base(pixels):
    """The glyph with a line under its ink (the up-down arrow with base)."""
    if not pixels:
        return pixels
    xs = [x for x, _ in pixels]
    bottom = max(y for _, y in pixels) + 1
    return pixels | {(x, bottom) for x in range(min(xs), max(xs) + 1)}


# Glyphs made from other glyphs of the same font when no source has them.
DERIVED = {
    0x21A8: lambda get: with_base(get(0x2195)),
    0x25D8: lambda get: inverse_in_block(get(0x2588), get(0x2022)),
    0x25D9: lambda get: inverse_in_block(get(0x2588), get(0x25CB)),
    0x2310: lambda get: mirrored(get(0x00AC)),
}
TRIANGLES = (0x25B2, 0x25BC, 0x25BA, 0x25C4)


def build(plan):
    """The 256 glyphs of a plan as pixel sets on its cell, and where each came from."""
    drawn = load_drawings(plan.drawings) if plan.drawings else {}

    def glyph(cp):
        code = UNICODE_TO_CP437.get(cp)
        if code in drawn:
            pixels, rows = drawn[code]
            if rows != plan.height or any(x >= plan.cell for x, _ in pixels):
                raise ValueError(f"{plan.drawings}: glyph {code} does not fit {plan.cell}x{plan.height}")
            return pixels, "drawn"
        if cp in (0, 0x20, 0xA0):
            return set(), "blank"
        if plan.boxes == "drawn" and is_cell_graphic(cp):
            return cell_pixels(cp), "cell"
        found = from_sources(cp)
        if found:
            return found
        if is_cell_graphic(cp):
            return cell_pixels(cp), "cell"
        if cp in DERIVED:
            pixels = DERIVED[cp](lambda base: glyph(base)[0])
            return {(x, y) for x, y in pixels if 0 <= x < plan.cell and 0 <= y < plan.height}, "derived"
        for alternative in ALTERNATIVES.get(cp, []):
            found = from_sources(alternative)
            if found:
                return found[0], f"look-alike U+{alternative:04X} of {found[1]}"
        if cp in TRIANGLES:
            return triangle(cp, plan.cell, plan.height), "cell"
        raise ValueError(f"{plan.name}: no glyph for U+{cp:04X}")

    def from_sources(cp):
        for source in plan.sources:
            font = source.font()
            rows = font.get(cp)
            if rows is None:
                continue
            if plan.style:
                rows = plan.style(cp, rows, font.width)
            pixels = place(rows, font.width, source.dy, source.dx, plan.cell, plan.height)
            if pixels is not None:
                return pixels, source.filename
        return None

    def cell_pixels(cp):
        rows = draw_cell_graphic(cp, plan.cell, plan.height)
        return {(x, y) for y, r in enumerate(rows) for x in range(plan.cell)
                if r >> (plan.cell - 1 - x) & 1}

    glyphs, origin = [], []
    for code in range(256):
        pixels, where = glyph(CP437[code]) if code else (set(), "blank")
        glyphs.append(pixels)
        origin.append(where)
    return glyphs, origin


def encode(plan, glyphs):
    """The file's bytes: header (GL1, GL2) and 256 glyphs of `height` rows."""
    out = bytearray(plan.header)
    for pixels in glyphs:
        rows = [0] * plan.height
        left = min((x for x, _ in pixels), default=0)
        for x, y in pixels:
            if plan.kind == "GL2":
                rows[y] |= 1 << (x - left)      # bit 0 is the leftmost pixel of the ink
            else:
                rows[y] |= 0x80 >> x            # bit 7 is the leftmost pixel
        out += bytes(rows)
    for code in range(256):
        rows = out[len(plan.header) + code * plan.height:][:plan.height]
        ink = 0
        for r in rows:
            ink |= r
        if plan.kind == "GL2":
            assert ink == 0 or ink & 1, (plan.name, code)  # ink starts at bit 0
        elif plan.kind == "GL1":
            assert ink & (0xFF >> plan.cell) == 0, (plan.name, code)  # unused low bits are 0
    expected = (0 if plan.kind == "FNT" else 3) + 256 * plan.height
    assert len(out) == expected, (plan.name, len(out), expected)
    return bytes(out)


def broken_pen(cp, rows, width):
    """Letters and digits get the look of a broad pen held at an angle: where a
    stroke two pixels thick and at least three long begins at the top left or
    ends at the bottom right, its corner pixel is cut off (dots stay square)."""
    if not chr(cp).isalnum():
        return rows
    ink = {(x, y) for y, r in enumerate(rows) for x in range(width) if r >> (width - 1 - x) & 1}
    cut = set()
    for x, y in ink:
        if ((x - 1, y) not in ink and (x, y - 1) not in ink and (x + 1, y) in ink
                and (x, y + 1) in ink and (x + 1, y + 1) in ink and (x, y + 2) in ink):
            cut.add((x, y))
        if ((x + 1, y) not in ink and (x, y + 1) not in ink and (x - 1, y) in ink
                and (x, y - 1) in ink and (x - 1, y - 1) in ink and (x, y - 2) in ink):
            cut.add((x, y))
    return pixels_to_rows(ink - cut, width, len(rows))


PLANS = [
    Plan("standard.gl1", "GL1", 8, 5, (8, 5, 1), [misc("5x8")], drawings="standard.txt",
         note="the library's standard font: buttons, windows, the file chooser"),
    Plan("squish.fnt", "FNT", 12, 8, b"", [console("FullGreek-Terminus12x6"),
                                           console("Uni2-Terminus12x6")], boxes="drawn",
         note="condensed: narrow glyphs in the left six columns of the 8-pixel cell"),
    Plan("old-germ.gl2", "GL2", 13, 8, (13, 4, 1), [misc("7x13B"), misc("7x13")],
         style=broken_pen,
         note="bold, packed to the ink of each glyph"),
    Plan("KRAX16.FNT", "FNT", 16, 8, b"", [console("FullGreek-TerminusBold16"),
                                           console("Uni2-TerminusBold16")],
         note="bold 8x16 text-mode font"),
    Plan("NORM16.FNT", "FNT", 16, 8, b"", [console("FullGreek-VGA16"), console("Uni2-VGA16")],
         note="VGA-like 8x16 text-mode font"),
    Plan("SYMBOL.FNT", "FNT", 16, 8, b"", [console("FullGreek-Terminus16"),
                                           console("Uni2-Terminus16")],
         drawings="symbols.txt",
         note="8x16 font with twelve pictures of our own at 164, 165, 199, 202-204, "
              "206-209, 215, 216"),
    Plan("SMALL6.GL1", "GL1", 6, 4, (6, 4, 0), [misc("4x6")], drawings="small6.txt",
         note="tiny font; the glyphs carry their own blank column, so spacing 0"),
    Plan("THIN10.GL2", "GL2", 10, 8, (10, 3, 1), [misc("6x10")],
         note="light, packed to the ink of each glyph"),
    Plan("ITALIC13.GL2", "GL2", 13, 8, (13, 5, 1), [misc("7x13O"), misc("7x13")],
         note="oblique, packed to the ink of each glyph"),
    Plan("ROUND14.FNT", "FNT", 14, 8, b"", [misc("7x14")], boxes="drawn",
         note="8x14 text-mode font"),
    Plan("BIG20.GL1", "GL1", 20, 8, (20, 8, 2),
         [console("FullGreek-Terminus20x10", dx=1), console("FullGreek-Terminus16", dy=4),
          console("Uni2-Terminus20x10", dx=1), console("Uni2-Terminus16", dy=4)],
         boxes="drawn", note="the tallest font the editor opens"),
]


# ---------------------------------------------------------------------------
# Preview pictures

def write_png(path, width, height, pixels, palette):
    """Writes an 8-bit palette PNG; pixels is a bytearray of width * height indices."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(pixels[y * width:(y + 1) * width]) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


# ---------------------------------------------------------------------------
# FONTS/SOURCES.md and the licence texts beside the fonts

LICENCES = {
    "xfonts-base": ("public domain",
                    'The misc-fixed fonts of X11 are in the public domain; the package states '
                    '(font-misc-misc/COPYING): "Public domain font.  Share and enjoy."'),
    "console-setup-linux/VGA": (
        "MIT-style licence, copyright (c) 2000, 2001 Dmitry Bolkhovityanov",
        "The VGA console fonts of console-setup-linux are made from u_vga16.bdf; the "
        "package's copyright.fonts states its terms, quoted in full below."),
    "console-setup-linux/Terminus": (
        "SIL Open Font License 1.1, copyright (c) 2010 Dimitar Toshkov Zhekov, "
        'Reserved Font Name "Terminus Font"',
        "The Terminus console fonts of console-setup-linux are made from the "
        "ter-u*.bdf fonts of Terminus Font.  Our files are modified versions, so they "
        'do not carry the Reserved Font Name; they are under the OFL too. '
        "The licence text is in OFL-Terminus.txt beside this file."),
}

COPYRIGHT_FONTS = Path("/usr/share/doc/console-setup-linux/copyright.fonts.gz")


def copyright_section(first_file):
    """The section of console-setup's copyright.fonts that starts with `first_file`."""
    text = gzip.decompress(COPYRIGHT_FONTS.read_bytes()).decode("utf-8")
    sections = text.split("\n== ")
    for section in sections:
        if section.startswith(first_file):
            return "== " + section.rstrip() + "\n"
    raise SourceMissing(f"{COPYRIGHT_FONTS} has no section for {first_file}")


def licence_key(source):
    if source.package == "xfonts-base":
        return "xfonts-base"
    return "console-setup-linux/" + ("Terminus" if "Terminus" in source.filename else "VGA")


def code_list(codes):
    return ", ".join(str(c) for c in codes)


def describe(plan):
    if plan.kind == "FNT":
        return f"raw FNT, {256 * plan.height} bytes: {plan.height} rows, no header (width 8, spacing 1)"
    h, w, sp = plan.header
    what = "space width" if plan.kind == "GL2" else "width"
    return (f"{plan.kind}, {3 + 256 * plan.height} bytes: header {h}, {w}, {sp} "
            f"(height {h}, {what} {w}, spacing {sp})")


def transformation(plan, origin):
    steps = []
    first = plan.sources[0]
    steps.append("Each CP437 code is mapped to Unicode and takes that glyph of "
                 f"{first.filename}" + (f", else of {', '.join(s.filename for s in plan.sources[1:])}"
                                        if len(plan.sources) > 1 else "") + ".")
    for source in plan.sources:
        font = source.font()
        where = []
        if source.dx > 0:
            where.append(f"its {font.width}-column cell cut to {plan.cell} columns from column {source.dx}")
        if source.dy > 0:
            where.append(f"{source.dy} blank rows put above its {font.height} rows")
        if where:
            steps.append(f"{source.filename}: " + "; ".join(where) + ".")
    if plan.kind == "GL2":
        steps.append("Every glyph is shifted so that its ink starts at the left and stored "
                     "with bit 0 as the leftmost pixel; its width is its ink width.")
    elif plan.cell < 8:
        steps.append(f"Rows hold the {plan.cell} pixels of the cell in bits 7..{8 - plan.cell}.")
    if plan.style:
        steps.append(" ".join(plan.style.__doc__.split()))
    for source in plan.sources[1:]:
        codes = [c for c in range(256) if origin[c] == source.filename]
        if codes:
            steps.append(f"From {source.filename}: codes {code_list(codes)}.")
    cells = [c for c in range(256) if origin[c] == "cell"]
    if cells:
        kinds = "box drawing, blocks, shades"
        if any(CP437[c] in TRIANGLES for c in cells):
            kinds += ", pointer triangles"
        steps.append(f"Drawn by the script to the {plan.cell} x {plan.height} cell ({kinds}): "
                     f"codes {code_list(cells)}.")
    alike = [f"{c} as {origin[c][len('look-alike '):]}" for c in range(256)
             if origin[c].startswith("look-alike")]
    if alike:
        steps.append("Taken from a look-alike character: " + ", ".join(alike) + ".")
    derived = [c for c in range(256) if origin[c] == "derived"]
    if derived:
        steps.append("Made from other glyphs of the font (inverse bullet and circle cut out of "
                     "the full block, reversed not sign mirrored, up-down arrow given a base): "
                     f"codes {code_list(derived)}.")
    drawn = [c for c in range(256) if origin[c] == "drawn"]
    if drawn:
        steps.append(f"Drawn by us in tools/fonts/{plan.drawings}: {'code' if len(drawn) == 1 else 'codes'} {code_list(drawn)}.")
    steps.append("Codes 0, 32 and 255 are blank.")
    return steps


def write_sources(out, results, versions):
    lines = ["# The kit's fonts", "",
             "Made by `python3 tools/make_fonts.py`, which writes every file of this directory",
             "(the fonts, this file and OFL-Terminus.txt); do not edit them by hand. Sources are",
             "freely licensed bitmap fonts of Debian packages, and a few glyphs drawn by us in",
             "`tools/fonts/`.",
             "Nothing comes from any other font kit. All fonts have 256 glyphs in code page",
             "437 order; fixed-width rows have bit 7 as the leftmost pixel, GL2 rows bit 0.",
             "", "| file | format | source | licence |", "|---|---|---|---|"]
    for plan, _, _ in results:
        keys = sorted({licence_key(s) for s in plan.sources})
        lic = "; ".join(LICENCES[k][0].split(",")[0] for k in keys)
        lines.append(f"| {plan.name} | {describe(plan).split(':')[0]}, {plan.height} rows | "
                     f"{plan.sources[0].filename} ({plan.sources[0].package}) | {lic} |")
    lines.append("")
    for plan, _, origin in results:
        lines += [f"## {plan.name}", "", f"- Format: {describe(plan)}.", f"- Use: {plan.note}."]
        packages = sorted({s.package for s in plan.sources})
        lines.append("- Source package: " + ", ".join(f"{p} {versions[p]}" for p in packages) + ".")
        lines.append("- Source files: " + ", ".join(str(s.path) for s in plan.sources) + ".")
        lines.append("- Made so: " + " ".join(transformation(plan, origin)))
        for key in sorted({licence_key(s) for s in plan.sources}):
            lines.append(f"- Licence: {LICENCES[key][0]}.")
        if plan.drawings:
            lines.append(f"- Our drawings ({plan.drawings}) are ours, given under the same terms as the file.")
        lines.append("")
    lines += ["## Licences of the sources", ""]
    for key, (short, text) in LICENCES.items():
        lines += [f"### {key}", "", text, ""]
        if key == "console-setup-linux/VGA":
            lines += ["```", copyright_section("u_vga16.bdf").rstrip(), "```", ""]
    lines += ["## Glyphs drawn by us", "",
              "The files in `tools/fonts/` are our own drawings ('#' = ink): the twelve",
              "pictures of SYMBOL.FNT (heart, note, sun, key, bell, arrow in a circle,",
              "smiling face, telephone, clock, check mark, cross, star) and the twelve",
              "symbols that the 4x6 source of SMALL6.GL1 lacks. Box drawing, block and",
              "shade characters that a source lacks or that must fill a wider cell are",
              "drawn by the script itself. They carry no third-party rights.", ""]
    (out / "SOURCES.md").write_text("\n".join(lines), encoding="utf-8")
    ofl = copyright_section("ter-u12b.bdf")
    made = [plan.name for plan, _, _ in results
            if any(licence_key(s).endswith("Terminus") for s in plan.sources)]
    (out / "OFL-Terminus.txt").write_text(
        f"Licence of Terminus Font, from which {', '.join(made)} are made\n"
        f"(as stated in {COPYRIGHT_FONTS}):\n\n" + ofl, encoding="utf-8")


# ---------------------------------------------------------------------------
# Preview: draws a font file as the kit's renderers draw it

SAMPLES = [
    "Schrifttyp 1: feste Breite", "Hier ein Beispiel für eine", "Schrift mit fester Breite.",
    "!$%&/()=?*'#-.;,<>|^°", "Schrifttyp 2: variable Breite", "Hier kann man sehen, wie breit",
    "das Leerzeichen sein muß.", "Dies ist nur ein Test: AaBbCcXxYyZz 123 !$%&/()=*+#-?",
    "Äpfel Öl Übel äöü ÄÖÜ ß 25° «»", "Datei wählen  OK  Abbruch  \u2191 \u2193",
    "╔═╤═╗┌─┬─┐ ░▒▓█▄▀▌▐ ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂",
]


def load_record(path):
    """A font record as LoadFont makes it."""
    data = path.read_bytes()[:8174]
    if len(data) % 256 == 0:
        return bytes((len(data) // 256, 8, 1)) + data
    return data


def glyph_pixels(record, code, proportional):
    height, width = record[0], record[1]
    pixels = set()
    for r in range(height):
        b = record[3 + code * height + r]
        for k in range(8 if proportional else min(width, 8)):
            if b >> (k if proportional else 7 - k) & 1:
                pixels.add((k, r))
    return pixels


def draw_text(canvas, x, y, text, record, proportional, colour):
    """DrawText / DrawTextProp: returns the pen position after the text."""
    height, width, spacing = record[0], record[1], record[2]
    pen = x
    codes = text if isinstance(text, bytes) else bytes(UNICODE_TO_CP437[ord(c)] for c in text)
    for ch in codes:
        pixels = glyph_pixels(record, ch, proportional)
        for px, py in pixels:
            canvas.add((pen + px, y + py, colour))
        if proportional:
            ink = max((px + 1 for px, _ in pixels), default=0)
            pen += (width - spacing) if ink == 0 else spacing + ink
        else:
            pen += width + spacing
    return pen


def preview(path, png, scale=3):
    record = load_record(path)
    height = record[0]
    proportional = path.name.endswith("2")
    canvas, cells = set(), []
    cell_w = (8 if proportional else record[1]) + 2
    cell_h = height + 2
    for code in range(256):
        x, y = 2 + (code % 32) * cell_w, 2 + (code // 32) * cell_h
        ink = max((px + 1 for px, _ in glyph_pixels(record, code, proportional)), default=0)
        cells.append((x, y, (ink if proportional else cell_w - 2), height))
        draw_text(canvas, x, y, bytes([code]), record, proportional, 2)
    y = 4 + 8 * cell_h
    right = 2 + 32 * cell_w
    for line in SAMPLES:
        right = max(right, draw_text(canvas, 2, y, line, record, proportional, 3) + 2)
        y += height + 2
    w, h = right, y + 2
    pixels = bytearray(w * h)
    for x, y0, cw, ch in cells:
        for yy in range(y0, y0 + ch):
            for xx in range(x, x + cw):
                pixels[yy * w + xx] = 1
    for x, y, colour in canvas:
        if 0 <= x < w and 0 <= y < h:
            pixels[y * w + x] = colour
    big = bytearray()
    for yy in range(h):
        row = bytes(v for v in pixels[yy * w:(yy + 1) * w] for _ in range(scale))
        big += row * scale
    write_png(png, w * scale, h * scale, big,
              [(255, 255, 255), (220, 222, 235), (0, 0, 0), (20, 20, 160)])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", type=Path, default=ROOT / "FONTS")
    parser.add_argument("--preview", type=Path)
    args = parser.parse_args()
    try:
        results = [(plan, *build(plan)) for plan in PLANS]
        versions = {package: package_version(package) for package in PACKAGES}
    except SourceMissing as error:
        sys.exit(f"make_fonts: {error}")
    args.out.mkdir(parents=True, exist_ok=True)
    for plan, glyphs, origin in results:
        (args.out / plan.name).write_bytes(encode(plan, glyphs))
    write_sources(args.out, results, versions)
    if args.preview:
        args.preview.mkdir(parents=True, exist_ok=True)
        for plan, _, _ in results:
            preview(args.out / plan.name, args.preview / (plan.name + ".png"))
    print(f"wrote {len(results)} fonts to {args.out}")


if __name__ == "__main__":
    main()
