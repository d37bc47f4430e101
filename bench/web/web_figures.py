#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium:

- the tab's CPU while a program waits for a key (demo-shapes, after its
  picture is up): the renderer process's CPU time over 10 s of waiting;
  the same for every program that waits, beside the native program in the
  window host on Xvfb (with --native), measured in the same run;
- the cost of one presented frame in each video mode, as the web host
  measures it (render, hand to the canvas), from the bench-frames program,
  which changes a few rows of the picture a frame, then the whole picture,
  in every mode, beside the canvas's own cost of taking a whole frame of
  that size (putImageData alone);
- the page's time to its first frame (navigation start to the first
  picture in the canvas), for demo-shapes and the editor, first load and
  loads from the browser's cache.

    web_figures.py WEB_DIR [JSON_OUT] [--native BUILD] [--only waiting|frames]

WEB_DIR is build-web/web-test, the module with the frame benchmark (built
with -DGLYPHRA_WEB_TESTS=ON).

Prints the figures; JSON_OUT gets them for bench/run_all.sh."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser  # noqa: E402

# GLYPHRA_BENCH_QUICK=1 (run_all.sh --quick): each figure from fewer, shorter runs.
QUICK = os.environ.get("GLYPHRA_BENCH_QUICK") == "1"
IDLE_SECONDS = 3 if QUICK else 10
LOADS = 2 if QUICK else 7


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
    page.call("Page.close")
    return 100.0 * (cpu1 - cpu0) / (wall1 - wall0)


# The programs that wait for a key once their picture is up, and what they
# are started with (the editor in a copy of the kit's fonts).
WAITING_PROGRAMS = ["editor", "demo-widths", "demo-menu", "demo-chooser", "demo-browse", "demo-viewer",
                    "demo-shapes", "demo-textmode"]
# After the start, as the native program's first picture and its fonts.
SETTLE_SECONDS = 5
WAIT_SECONDS = 8


def tab_waiting_cpu(b, url, program):
    """% of a core the tab's renderer takes while `program` waits for a key."""
    page = b.new_page(1000, 900)
    page.open(url + "?program=%s&arg=" % program if program == "demo-viewer" else url + "?program=" + program)
    page.wait_for("Module._glyphra_web_settled() >= 2", timeout=120)
    time.sleep(SETTLE_SECONDS)
    cpu0, wall0 = renderer_cpu(b), time.monotonic()
    time.sleep(WAIT_SECONDS)
    cpu1, wall1 = renderer_cpu(b), time.monotonic()
    page.call("Page.close")
    return 100.0 * (cpu1 - cpu0) / (wall1 - wall0)


def process_cpu(pid):
    """CPU seconds of all threads of a process, to the nanosecond (schedstat)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def window_waiting_cpu(native, program, display):
    """The same for the native program in the window host on Xvfb."""
    native = os.path.abspath(native)
    binary = os.path.join(native, "editor", "editor") if program == "editor" else \
        os.path.join(native, "demos", program[len("demo-"):], program)
    work = tempfile.mkdtemp(prefix="glyphra-idle-")
    try:
        shutil.copytree(os.path.join(ROOT, "FONTS"), os.path.join(work, "FONTS"))
        shutil.copy(os.path.join(ROOT, "demos", "Beispi08.Bas"), os.path.join(work, "FONTS"))
        env = dict(os.environ, DISPLAY=display, GLYPHRA_HOST="window")
        process = subprocess.Popen([binary], cwd=os.path.join(work, "FONTS"), env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(SETTLE_SECONDS)
            cpu0, wall0 = process_cpu(process.pid), time.monotonic()
            time.sleep(WAIT_SECONDS)
            cpu1, wall1 = process_cpu(process.pid), time.monotonic()
        finally:
            process.kill()
            process.wait()
        return 100.0 * (cpu1 - cpu0) / (wall1 - wall0)
    finally:
        shutil.rmtree(work, ignore_errors=True)


class Xvfb:
    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


def waiting_cpu(b, url, native):
    """Per program: the tab's and (with a native build and Xvfb) the window
    host's CPU, both measured at the same time."""
    figures = {}
    xvfb = Xvfb() if native and shutil.which("Xvfb") else None
    try:
        for program in WAITING_PROGRAMS:
            figures[program] = {}
            if xvfb:
                window = threading.Thread(target=lambda p=program: figures[p].update(
                    window=window_waiting_cpu(native, p, xvfb.display)))
                window.start()
            figures[program]["tab"] = tab_waiting_cpu(b, url, program)
            if xvfb:
                window.join()
    finally:
        if xvfb:
            xvfb.close()
    return figures


def frame_costs(b, url):
    """Per mode: the mean cost of a present that changed some rows, of one
    that changed the whole picture, of rendering in each, and the counts."""
    page = b.new_page(1000, 900)
    page.open(url + "?program=bench-frames")
    page.wait_for("glyphra.ended", timeout=120)
    frames = page.eval("Module.glyphraFrames")
    page.call("Page.close")
    costs = {}
    for kind in ("rows", "whole"):
        of_kind = {key.split("/")[0]: v for key, v in frames.items() if key.endswith("/" + kind) and v["frames"] > 0}
        costs[kind] = ({mode: v["ms"] / v["frames"] for mode, v in of_kind.items()},
                       {mode: v["renderMs"] / v["frames"] for mode, v in of_kind.items()},
                       {mode: v["frames"] for mode, v in of_kind.items()})
    return costs


# The frame sizes of the modes, for the canvas's own cost of taking a frame.
SIZES = {"3": (640, 400), "1": (320, 400), "18": (640, 480), "19": (320, 200)}


def canvas_floor(b, url):
    """Milliseconds of putImageData alone, for each mode's frame size: what
    any frame costs the page before the host does anything. Measured as the
    host draws: into a canvas shown at the stage's size, one whole frame per
    frame of the browser (a canvas that was shown since its last change pays
    for a copy of itself), and beside it in a tight loop into a canvas
    nobody sees, which shows what putImageData itself costs."""
    page = b.new_page(1000, 900)
    page.open(url)
    floors, loops = {}, {}
    for mode, (w, h) in SIZES.items():
        floors[mode], loops[mode] = page.eval("""(async () => {
            const c = document.createElement('canvas');
            c.width = %d; c.height = %d;
            c.style.width = '960px'; c.style.height = '720px'; c.style.imageRendering = 'pixelated';
            document.body.prepend(c);
            const ctx = c.getContext('2d');
            const pixels = new Uint8ClampedArray(c.width * c.height * 4);
            const image = new ImageData(pixels, c.width, c.height);
            let shown = 0;
            for (let i = 0; i < 60; i++) {
                await new Promise(next => setTimeout(next, 20));
                pixels[i * 4] = i;
                const t = performance.now();
                ctx.putImageData(image, 0, 0);
                shown += performance.now() - t;
            }
            let loop = 0;
            c.remove();
            for (let i = 0; i < 120; i++) {
                pixels[i * 4] = i;
                const t = performance.now();
                ctx.putImageData(image, 0, 0);
                loop += performance.now() - t;
            }
            return [shown / 60, loop / 120];
        })()""" % (w, h))
    page.call("Page.close")
    return floors, loops


def first_frames(b, url, program):
    page = b.new_page(1000, 900)
    times = []
    for _ in range(LOADS):
        page.call("Page.navigate", url=url + "?program=" + program)
        page.wait_for("window.glyphra !== undefined && glyphra.firstFrame !== null")
        times.append(page.eval("glyphra.firstFrame"))
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("web_dir")
    parser.add_argument("json_out", nargs="?")
    parser.add_argument("--native", help="the native build, for the window host's CPU while waiting")
    parser.add_argument("--only", choices=["waiting", "frames"], help="one group of figures")
    options = parser.parse_args()
    web_dir = os.path.abspath(options.web_dir)
    if browser.find_chromium() is None:
        print("web_figures: no chromium", file=sys.stderr)
        return 77
    # Cross-origin isolated, so that the browser's clock counts microseconds
    # (otherwise in steps of 100 us), for the host's own measure of a frame.
    server = browser.PageServer(web_dir, extra_headers={"Cross-Origin-Opener-Policy": "same-origin",
                                                    "Cross-Origin-Embedder-Policy": "require-corp"})
    figures = {}
    try:
        # The browser compiles a module's busy functions anew once they have
        # run for a while, at the pace the program runs: in a tab that waits,
        # bursts over its first minute that are no cost of waiting. They are
        # compiled at once here, so the figures are those of a tab that waits on.
        with browser.Browser(extra_args=["--js-flags=--no-wasm-dynamic-tiering"]) as b:
            if options.only in (None, "waiting"):
                figures["idle_cpu_percent"] = idle_cpu(b, server.url)
                figures["waiting_cpu"] = waiting_cpu(b, server.url, options.native)
            if options.only in (None, "frames"):
                costs = frame_costs(b, server.url)
                figures["frame_ms"], figures["render_ms"], figures["frames"] = costs["rows"]
                figures["frame_ms_whole"], figures["render_ms_whole"], figures["frames_whole"] = costs["whole"]
                figures["canvas_ms"], figures["canvas_loop_ms"] = canvas_floor(b, server.url)
            if options.only is None:
                for program in ("demo-shapes", "editor"):
                    times = first_frames(b, server.url, program)
                    figures["first_frame_" + program] = {"first_load": times[0],
                                                         "cached_median": statistics.median(times[1:])}
    finally:
        server.close()

    names = {"3": "03h (80x25 text)", "1": "01h (40x25 text)", "18": "12h (640x480)", "19": "13h (320x200)"}
    if "idle_cpu_percent" in figures:
        print("tab CPU while demo-shapes waits for a key: %.2f %% of one core (%d s)"
              % (figures["idle_cpu_percent"], IDLE_SECONDS))
        print("CPU while the program waits for a key (%d s each), %% of one core:" % WAIT_SECONDS)
        for program, f in figures["waiting_cpu"].items():
            window = f.get("window")
            print("  %-14s tab %5.2f %%   window host %s   ratio %s"
                  % (program, f["tab"], "%5.2f %%" % window if window is not None else "  n/a  ",
                     "%.2f" % (f["tab"] / window) if window else "n/a"))
    if "frame_ms" in figures:
        print("one presented frame, mean per mode, against putImageData of the whole frame alone "
              "(once a frame into a shown canvas; in a tight loop into a hidden one):")
    nan = float("nan")
    for mode in sorted(set(figures.get("frame_ms", {})) | set(figures.get("frame_ms_whole", {})), key=int):
        ms = figures["frame_ms"].get(mode, nan)
        floor = figures["canvas_ms"].get(mode, nan)
        whole = figures["frame_ms_whole"].get(mode, nan)
        print("  %-17s some rows %.3f ms (%.2f x, render %.3f ms, %d frames); whole picture %.3f ms (%.2f x, "
              "render %.3f ms, %d frames); putImageData alone %.3f ms"
              % (names.get(mode, mode), ms, ms / floor, figures["render_ms"].get(mode, nan), figures["frames"].get(mode, 0),
                 whole, whole / floor, figures["render_ms_whole"].get(mode, float("nan")),
                 figures["frames_whole"].get(mode, 0), floor))
        print("  %-17s putImageData in a tight loop %.3f ms" % ("", figures["canvas_loop_ms"].get(mode, float("nan"))))
    for program in ("demo-shapes", "editor"):
        f = figures.get("first_frame_" + program)
        if f:
            print("time to first frame, %s: first load %.0f ms, from the cache %.0f ms (median of %d)"
                  % (program, f["first_load"], f["cached_median"], LOADS - 1))
    if options.json_out:
        with open(options.json_out, "w") as f:
            json.dump(figures, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
