#!/usr/bin/env python3
"""Measures how many window pixels each pixel of the pixel grid covers in a
screenshot (raw RGB bytes). The grid: red where the PC pixel's x is odd,
green where its y is odd; black bars around the picture.

usage: pixel_sizes.py RGB_FILE WIDTH HEIGHT COLUMNS ROWS integer|sharp

integer: every pixel must cover the same whole block, with no blended
window pixel. sharp: every edge between two pixels must lie within one
window pixel of where an even division puts it, blended into one window
pixel at most, and every pixel must cover the same amount of the window
(its pure window pixels and its share of the blended ones) within 0.35. Prints the sizes found; exit 1 (with the reason) otherwise.
"""
import sys

PURE_HI, PURE_LO = 250, 5


def classes(values):
    return ["hi" if v >= PURE_HI else "lo" if v <= PURE_LO else "mix" for v in values]


def runs(cls):
    out = []
    for i, c in enumerate(cls):
        if out and out[-1][0] == c:
            out[-1][2] = i + 1
        else:
            out.append([c, i, i + 1])
    return out


def span(values):
    """First and last index (exclusive) where values are pure high: the picture."""
    idx = [i for i, v in enumerate(values) if v >= PURE_HI]
    return (idx[0], idx[-1] + 1) if idx else (0, 0)


def check(line, carrier, count, mode, what):
    """line: the measured channel along a line; carrier: the other channel,
    pure high across the picture (it tells the picture from the bars)."""
    start, end = span(carrier)
    if end - start <= 0:
        return "%s: no picture found" % what
    r = runs(classes(line[start:end]))
    pure = [x for x in r if x[0] != "mix"]
    if len(pure) != count:
        return "%s: %d pixels found, not %d" % (what, len(pure), count)
    size = (end - start) / count
    if mode == "integer":
        lengths = {x[2] - x[1] for x in r}
        if any(x[0] == "mix" for x in r):
            return "%s: blended window pixels" % what
        if len(lengths) != 1:
            return "%s: pixels of %s window pixels" % (what, sorted(lengths))
        return "%d" % lengths.pop()
    worst_mix = max([x[2] - x[1] for x in r if x[0] == "mix"], default=0)
    if worst_mix > 1:
        return "%s: an edge blended over %d window pixels" % (what, worst_mix)
    # How much of the window each pixel covers: its pure run and its share of
    # the blended pixels beside it (the blend's value says how much is whose).
    share = {}
    values = line[start:end]
    for k, (c, s, e) in enumerate(r):
        if c == "mix":
            continue
        cover = e - s
        for m in (k - 1, k + 1):
            if 0 <= m < len(r) and r[m][0] == "mix":
                v = values[r[m][1]] / 255
                cover += v if c == "hi" else 1 - v
        share[s] = cover
    for i, (_, s, e) in enumerate(pure):
        if abs(s - i * size) > 1 or abs(e - (i + 1) * size) > 1:
            return "%s: pixel %d covers %d..%d, not %.1f..%.1f" % (what, i, s, e, i * size, (i + 1) * size)
    # Inner pixels only: the outermost ones have a blend on one side alone.
    inner = [abs(share[s] - size) for (_, s, e) in pure[1:-1]]
    if inner and max(inner) > 0.35:
        return "%s: pixels cover from %.2f to %.2f window pixels, not %.2f each" % (
            what, min(share.values()), max(share.values()), size)
    return "%.2f" % size


def main():
    path, w, h, cols, rows, mode = sys.argv[1:7]
    w, h, cols, rows = int(w), int(h), int(cols), int(rows)
    data = open(path, "rb").read()
    px = lambda x, y, c: data[3 * (y * w + x) + c]
    cx, cy = w // 2, h // 2
    # A row through the picture where y is odd (green pure), a column where x is odd (red pure).
    y0 = next((y for y in range(cy, min(h, cy + 40)) if px(cx, y, 1) >= PURE_HI), None)
    x0 = next((x for x in range(cx, min(w, cx + 40)) if px(x, cy, 0) >= PURE_HI), None)
    if y0 is None or x0 is None:
        print("no grid in the middle of the window")
        return 1
    across = check([px(x, y0, 0) for x in range(w)], [px(x, y0, 1) for x in range(w)], cols, mode, "columns")
    down = check([px(x0, y, 1) for y in range(h)], [px(x0, y, 0) for y in range(h)], rows, mode, "rows")
    for result in (across, down):
        if ":" in result:
            print(result)
            return 1
    print("%s x %s" % (across, down))
    return 0


sys.exit(main())
