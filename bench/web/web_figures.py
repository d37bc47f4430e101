#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium:

- the tab's CPU while a program waits for a key (demo-shapes, after its
  picture is up): the renderer process's CPU time over 10 s of waiting;
- the cost of one presented frame in each video mode, as the web host
  measures it (render, convert, hand to the canvas), from the bench-frames
  program, which changes the picture in every mode, beside the canvas's
  own cost of taking a frame of that size (putImageData alone);
- the page's time to its first frame (navigation start to the first
  picture in the canvas), for demo-shapes and the editor, first load and
  loads from the browser's cache.

    web_figures.py WEB_DIR [JSON_OUT]

WEB_DIR is build-web/web-test, the module with the frame benchmark (built
with -DGLYPHRA_WEB_TESTS=ON).

Prints the figures; JSON_OUT gets them for bench/run_all.sh."""

import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tests", "web"))
import browser  # noqa: E402

IDLE_SECONDS = 10
LOADS = 7


def renderer_cpu(b):
    """CPU seconds of every renderer process so far."""
    info = b.call("SystemInfo.getProcessInfo")["processInfo"]
    return sum(p["cpuTime"] for p in info if p.get("type") == "renderer")


def idle_cpu(b, url):
    page = b.new_page(1000, 900)
    page.open(url + "?program=demo-shapes")
    page.wait_for("Module._glyphra_web_settled() >= 2")
    time.sleep(2)  # the host's sleeps grow once nothing has happened for a second
    cpu0, wall0 = renderer_cpu(b), time.monotonic()
    time.sleep(IDLE_SECONDS)
    cpu1, wall1 = renderer_cpu(b), time.monotonic()
    page.key("Enter")
    page.wait_for("glyphra.ended")
    return 100.0 * (cpu1 - cpu0) / (wall1 - wall0)


def frame_costs(b, url):
    page = b.new_page(1000, 900)
    page.open(url + "?program=bench-frames")
    page.wait_for("glyphra.ended", timeout=120)
    frames = page.eval("Module.glyphraFrames")
    return ({mode: v["ms"] / v["frames"] for mode, v in frames.items() if v["frames"] > 0},
            {mode: v["renderMs"] / v["frames"] for mode, v in frames.items() if v["frames"] > 0}, frames)


# The frame sizes of the modes, for the canvas's own cost of taking a frame.
SIZES = {"3": (640, 400), "1": (320, 400), "18": (640, 480), "19": (320, 200)}


def canvas_floor(b, url):
    """Milliseconds of putImageData alone, for each mode's frame size: what
    any frame costs the page before the host does anything."""
    page = b.new_page(1000, 900)
    page.open(url)
    floors = {}
    for mode, (w, h) in SIZES.items():
        floors[mode] = page.eval("""(() => {
            const c = document.createElement('canvas');
            c.width = %d; c.height = %d;
            document.body.appendChild(c);
            const ctx = c.getContext('2d');
            const pixels = new Uint8ClampedArray(c.width * c.height * 4);
            const times = [];
            for (let i = 0; i < 120; i++) {
                pixels[i * 4] = i;
                const t = performance.now();
                ctx.putImageData(new ImageData(pixels, c.width, c.height), 0, 0);
                times.push(performance.now() - t);
            }
            c.remove();
            return times.reduce((a, b) => a + b) / times.length;
        })()""" % (w, h))
    return floors


def first_frames(b, url, program):
    page = b.new_page(1000, 900)
    times = []
    for _ in range(LOADS):
        page.call("Page.navigate", url=url + "?program=" + program)
        page.wait_for("window.glyphra !== undefined && glyphra.firstFrame !== null")
        times.append(page.eval("glyphra.firstFrame"))
    return times


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    web_dir = os.path.abspath(sys.argv[1])
    if browser.find_chromium() is None:
        print("web_figures: no chromium", file=sys.stderr)
        return 77
    server = browser.Server(web_dir)
    figures = {}
    try:
        with browser.Browser() as b:
            figures["idle_cpu_percent"] = idle_cpu(b, server.url)
            figures["frame_ms"], figures["render_ms"], counts = frame_costs(b, server.url)
            figures["frames"] = {mode: v["frames"] for mode, v in counts.items()}
            figures["canvas_ms"] = canvas_floor(b, server.url)
            for program in ("demo-shapes", "editor"):
                times = first_frames(b, server.url, program)
                figures["first_frame_" + program] = {"first_load": times[0],
                                                     "cached_median": statistics.median(times[1:])}
    finally:
        server.close()

    names = {"3": "03h (80x25 text)", "1": "01h (40x25 text)", "18": "12h (640x480)", "19": "13h (320x200)"}
    print("tab CPU while demo-shapes waits for a key: %.2f %% of one core (%d s)"
          % (figures["idle_cpu_percent"], IDLE_SECONDS))
    for mode, ms in sorted(figures["frame_ms"].items(), key=lambda kv: int(kv[0])):
        print("one presented frame, mode %s: %.2f ms, RenderFrame %.2f ms of it (mean of %d); "
              "putImageData alone %.2f ms"
              % (names.get(mode, mode), ms, figures["render_ms"][mode], figures["frames"][mode],
                 figures["canvas_ms"].get(mode, float("nan"))))
    for program in ("demo-shapes", "editor"):
        f = figures["first_frame_" + program]
        print("time to first frame, %s: first load %.0f ms, from the cache %.0f ms (median of %d)"
              % (program, f["first_load"], f["cached_median"], LOADS - 1))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as f:
            json.dump(figures, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
