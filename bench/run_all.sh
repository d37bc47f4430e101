#!/usr/bin/env bash
# Runs every benchmark of the kit and prints one table: each figure beside
# its anchor, a program or operation sharing none of the kit's code that
# does the same job (plain SDL, memset, fonttosfnt, ...), measured in the
# same run, with the ratio and its target. bench/README.md says what each
# row means.
#
#   bench/run_all.sh [BUILD_DIR] [--quick] [--no-suite]
#
# BUILD_DIR defaults to $GLYPHRA_BUILD or build/; a missing one is configured
# as a Release build. The window host's figures need a display: without one
# the script runs itself under Xvfb. --quick measures every row once, with
# short runs (three short turns for the noisy motion figures), and leaves out
# the OpenGL comparison, the browser build (its rows come only from a
# build-web/ already there) and the test suite's time: about a minute and a
# half. --no-suite leaves out the suite's time alone. Figures
# are min/median of repeated runs; on a machine shared with other work they
# stay noisy, so the header says the machine's load.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=""
suite=1
quick=0
for arg in "$@"; do
  case "$arg" in
    --no-suite) suite=0 ;;
    --quick) quick=1 suite=0 ;;
    -*) echo "usage: bench/run_all.sh [BUILD_DIR] [--quick] [--no-suite]" >&2; exit 2 ;;
    *) build=$arg ;;
  esac
done
build=${build:-${GLYPHRA_BUILD:-$root/build}}
build=$(cd "$root" && mkdir -p "$build" && cd "$build" && pwd)
jobs=${GLYPHRA_JOBS:-2}

say() { echo "run_all: $*" >&2; }

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { say "no display and no xvfb-run"; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" $([ "$suite" = 0 ] && echo --no-suite) \
    $([ "$quick" = 1 ] && echo --quick)
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  say "configuring $build (Release)"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
say "building in $build"
nice cmake --build "$build" -j"$jobs" >"$build/run_all_build.log" 2>&1 ||
  say "the build failed (see $build/run_all_build.log); figures of what did build follow"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bin="$build/bench"
started=$(date +%s)
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
if [ "$quick" = 1 ]; then
  reps=${GLYPHRA_BENCH_REPETITIONS:-3}
  min_time=0.02
else
  reps=${GLYPHRA_BENCH_REPETITIONS:-9}
  min_time=0.05
fi

# Google Benchmark programs: medians of repetitions, in random interleaving so
# that a primitive and its limit share the machine's state.
gbench() {
  local name=$1 program=$2
  shift 2
  if [ ! -x "$program" ]; then
    say "$name: $program is not built"
    return
  fi
  say "running $name"
  "${runner[@]}" "$program" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true --benchmark_out="$out/$name.json" --benchmark_out_format=json \
    "$@" >/dev/null 2>"$out/$name.err" || say "$name failed: $(tail -1 "$out/$name.err")"
}

runner=()
gbench primitives "$bin/primitives/primitives_bench" --benchmark_min_time="$min_time"
# The window host's presents and SDL's floor, by turns in rounds, each on
# one processor: the machine's state drifts between runs (the floor alone
# moved by a fifth from one run to the next), and a host figure and its
# floor taken one after the other drift much less. The repetitions are
# shared out among the rounds; the ratios are the medians of each round's.
rounds=${GLYPHRA_BENCH_ROUNDS:-$([ "$quick" = 1 ] && echo 1 || echo 3)}
round_reps=$(((reps + rounds - 1) / rounds))
cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
command -v taskset >/dev/null && runner=(taskset -c "$cpu")
for round in $(seq 1 "$rounds"); do
  gbench "present_$round" "$bin/window_host/window_present_bench" --benchmark_repetitions="$round_reps" \
    --benchmark_min_time="$min_time"
  gbench "floor_$round" "$bin/sdl_floor/sdl_present_floor" --benchmark_repetitions="$round_reps" \
    --benchmark_min_time="$min_time"
done
runner=()
# The window host once more with SDL's OpenGL renderer, which it takes only
# where there is a GPU, for comparison.
[ "$quick" = 1 ] || SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1 \
  gbench present_opengl "$bin/window_host/window_present_bench" --benchmark_filter=Present
gbench programs "$bin/programs/programs_bench" --benchmark_min_time="$min_time"
gbench undo "$bin/undo_steps/undo_steps_bench" --benchmark_min_time="$min_time"
gbench webfont "$bin/webfont_write/webfont_write_bench" --benchmark_min_time="$([ "$quick" = 1 ] && echo 0.05 || echo 0.2)"

if [ -x "$bin/window_host/window_idle_cpu" ]; then
  say "running window_idle_cpu (10 s)"
  "$bin/window_host/window_idle_cpu" >"$out/idle.txt" 2>&1 || say "window_idle_cpu failed"
fi

motion_seconds=$([ "$quick" = 1 ] && echo 3 || echo 10)
motion_rounds=3
if [ -x "$build/editor/editor" ]; then
  say "running motion_cpu ($motion_rounds turns of 2 x $motion_seconds s on 2 screens)"
  MOTION_ROUNDS=$motion_rounds "$root/bench/window_host/motion_cpu.sh" "$build" "$motion_seconds" \
    >"$out/motion.txt" 2>&1 || say "motion_cpu failed"
fi

if [ -x "$bin/viewer_fade/viewer_fade" ]; then
  say "running viewer_fade"
  "$bin/viewer_fade/viewer_fade" >"$out/fade.txt" 2>&1 || say "viewer_fade failed"
fi

if [ -x "$bin/memory/memory_per_byte" ]; then
  say "running memory_per_byte"
  "$bin/memory/memory_per_byte" "$build/demos/viewer/demo-viewer" "$build/demos/shapes/demo-shapes" \
    "$root/FONTS/NORM16.FNT" >"$out/memory.txt" 2>&1 || say "memory_per_byte failed"
fi

starts=$([ "$quick" = 1 ] && echo 7 || echo 21)
if [ -x "$bin/startup/startup_time" ] && [ -x "$build/editor/editor" ]; then
  say "running startup_time"
  # The editor and the floor (plain SDL opening a window and presenting one
  # picture) by turns, so that both meet the same load.
  for _ in 1 2 3; do
    "$bin/startup/startup_time" "$build/editor/editor" "$starts" >>"$out/startup.txt" 2>&1 ||
      say "startup_time failed"
    [ -x "$bin/startup/sdl_first_frame" ] &&
      { "$bin/startup/startup_time" "$bin/startup/sdl_first_frame" "$starts" >>"$out/startup_floor.txt" 2>&1 ||
          say "startup_time of the floor failed"; }
    [ "$quick" = 1 ] && break
  done
  # The same with SDL's OpenGL renderer.
  [ "$quick" = 1 ] || SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1 \
    "$bin/startup/startup_time" "$build/editor/editor" "$starts" >"$out/startup_opengl.txt" 2>&1 || true
fi

if [ -x "$build/convert/glyphra-convert" ] && [ -x "$bin/convert/run_measured" ]; then
  say "running convert_peers"
  python3 "$root/bench/convert/convert_peers.py" "$build/convert/glyphra-convert" "$bin/convert/run_measured" \
    $([ "$quick" = 1 ] && echo --quick) >"$out/convert.txt" 2>&1 || say "convert_peers failed"
fi

# The browser build (./kit.sh web's build-web/) in headless Chromium: built
# here when emscripten is installed, skipped otherwise.
web_build=${GLYPHRA_WEB_BUILD:-$root/build-web}
if [ "$quick" = 0 ] && command -v emcmake >/dev/null; then
  say "building the browser version in $web_build"
  (export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
   emcmake cmake -S "$root" -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DGLYPHRA_WEB_TESTS=ON >/dev/null &&
     nice cmake --build "$web_build" -j"$jobs") >"$out/web_build.log" 2>&1 ||
    say "the browser build failed (see $out/web_build.log)"
fi
# The frame benchmark is in the test module (web-test/), beside the programs.
if [ -f "$web_build/web-test/kit.wasm" ]; then
  say "running web_figures (headless Chromium)"
  GLYPHRA_BENCH_QUICK=$quick python3 "$root/bench/web/web_figures.py" "$web_build/web-test" "$out/web.json" \
    --native "$build" >"$out/web.txt" 2>&1 ||
    say "web_figures failed: $(tail -1 "$out/web.txt")"
fi

if [ "$suite" = 1 ]; then
  say "running the test suite (ctest -j2, without a display as in CI)"
  start=$(date +%s.%N)
  env -u DISPLAY -u XAUTHORITY ctest --test-dir "$build" -j2 >"$out/ctest.txt" 2>&1 || true
  end=$(date +%s.%N)
  echo "$start $end" >"$out/ctest_wall.txt"
  # kit.sh test runs the suite once more in BUILD-sanitize; when that build is
  # there, its time too, with the settings kit.sh uses for it.
  if [ -f "$build-sanitize/CMakeCache.txt" ]; then
    say "running the sanitized test suite in $build-sanitize"
    start=$(date +%s.%N)
    env -u DISPLAY -u XAUTHORITY SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
      LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
      ctest --test-dir "$build-sanitize" -j2 >"$out/ctest_sanitize.txt" 2>&1 || true
    end=$(date +%s.%N)
    echo "$start $end" >"$out/ctest_sanitize_wall.txt"
  fi
fi

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
renderer=$(sed -n 's/^SDL video driver .*, renderer //p' "$out/floor_1.err" 2>/dev/null | head -1)
host_renderer=$(sed -n 's/^SDL video driver .*, renderer //p' "$out/present_1.err" 2>/dev/null | head -1)
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
took=$(($(date +%s) - started))

python3 - "$out" "$build" "${build_type:-?}" "${renderer:-?}" "$rounds" "${host_renderer:-?}" \
  "$load_start" "$load_end" "$took" "$(nproc)" "$quick" <<'PY'
import json, os, re, statistics, sys

out, build, build_type, renderer = sys.argv[1:5]
rounds = int(sys.argv[5])
host_renderer, load_start, load_end, took, cores, quick = sys.argv[6:12]

def medians(name):
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    result, least = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b
        elif b.get("run_type") == "iteration":
            least[b["run_name"]] = min(least.get(b["run_name"], b["real_time"]), b["real_time"])
    for run, b in result.items():
        b["least_time"] = least.get(run, b["real_time"])
    # A single repetition gives no aggregates: the run itself.
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "iteration" and b["run_name"] not in result and not b.get("error_occurred"):
            result[b["run_name"]] = dict(b, least_time=b["real_time"])
    return result

def us(b, key="real_time"):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b[key] * scale

rows = []  # (section, figure, measured, limit, ratio, target, verdict)

def verdict(value, limit):
    if value is None or limit is None:
        return ""
    return "ok" if value < limit else "MISSED"

def fmt_us(v):
    if v is None:
        return "n/a"
    return "%.1f us" % v if v < 1000 else "%.2f ms" % (v / 1000)

# 1. Primitives against the physical limit.
prim = medians("primitives")
primitives = [
    ("ClearScreen (64000 bytes)", "ClearScreen", "memset", 1.5),
    ("FillBox 0,0-319,199", "FillBox", "memset", 1.5),
    ("DrawText, screen of standard.gl1", "DrawText", "byte stores", 3.0),
    ("DrawTextProp, screen of old-germ.gl2", "DrawTextProp", "byte stores", 3.0),
    ("FillCircle r 99, aspect 1", "FillCircle", "memset per row", None),
]
for label, name, limit_name, target in primitives:
    b, l = prim.get(name), prim.get(name + ":limit")
    if not b or not l:
        rows.append(("primitives", label, "n/a", "", "", "", "not measured"))
        continue
    ratio = b["real_time"] / l["real_time"]
    measured = fmt_us(us(b))
    limit = "%s %s" % (limit_name, fmt_us(us(l)))
    if "items_per_second" in b:
        measured += ", %.0f Mpx/s" % (b["items_per_second"] / 1e6)
        limit += ", %.0f Mpx/s" % (l["items_per_second"] / 1e6)
    rows.append(("primitives", label, measured, limit, "%.2f x" % ratio,
                 "< %.1f x" % target if target else "none set", verdict(ratio, target) if target else ""))

# 2. Hosts.
def round_times(name, key="real_time"):
    """Each benchmark's median (or least) real time in us, a list of them over the rounds."""
    times = {}
    for r in range(1, rounds + 1):
        for run_name, b in medians("%s_%d" % (name, r)).items():
            times.setdefault(run_name, []).append(us(b, key))
    return times

present_rounds, floor_rounds = round_times("present"), round_times("floor")
present = {k: statistics.median(v) for k, v in present_rounds.items()}
floor = {k: statistics.median(v) for k, v in floor_rounds.items()}
present_least = {k: min(v) for k, v in round_times("present", "least_time").items()}
floor_least = {k: min(v) for k, v in round_times("floor", "least_time").items()}
opengl = {k: us(b) for k, b in medians("present_opengl").items()}

def paired_ratio(name, floor_name):
    """The median over the rounds of the host's figure over the floor's in the same round."""
    pairs = list(zip(present_rounds.get(name, []), floor_rounds.get(floor_name, [])))
    return statistics.median(p / f for p, f in pairs) if pairs else None

def min_med(least, median):
    if median is None:
        return "n/a"
    return "%s / %s" % (fmt_us(least if least is not None else median), fmt_us(median))

# Each against plain SDL stretching a texture of the picture's size into the
# window (nearest, SDL's default) and presenting; its linear stretch beside.
frames = [
    ("present 13h (320x200) in 640x480", "BM_Present320x200/640/480", "320/200/640/480", None),
    ("present 13h (320x200) in 960x720", "BM_Present320x200/960/720", "320/200/960/720", None),
    ("present 13h (320x200) in 1280x960 (default)", "BM_Present320x200/1280/960", "320/200/1280/960", 1.2),
    ("present 12h (640x480) in 640x480", "BM_Present640x480/640/480", "640/480/640/480", None),
    ("present 12h (640x480) in 960x720", "BM_Present640x480/960/720", "640/480/960/720", None),
    ("present 12h (640x480) in 1280x960 (default)", "BM_Present640x480/1280/960", "640/480/1280/960", 1.2),
    ("present 03h (640x400) in 640x480", "BM_PresentText80x25/640/480", "640/400/640/480", None),
    ("present 03h (640x400) in 1280x960 (default)", "BM_PresentText80x25/1280/960", "640/400/1280/960", 1.2),
]
for label, name, sizes, target in frames:
    floor_name = "Floor/frame/" + sizes
    b, f = present.get(name), floor.get(floor_name)
    measured = min_med(present_least.get(name), b)
    limit = "plain SDL %s" % min_med(floor_least.get(floor_name), f) if f else ""
    if floor.get("Floor/linear/" + sizes):
        limit += "; its linear stretch %s" % fmt_us(floor["Floor/linear/" + sizes])
    if opengl.get(name):
        limit += "; OpenGL* %s" % fmt_us(opengl[name])
    ratio = paired_ratio(name, floor_name)
    rows.append(("hosts (Xvfb)", label, measured, limit, "%.2f x" % ratio if ratio else "",
                 "< %.1f x" % target if target else "none set",
                 (verdict(ratio, target) if ratio else "not measured") if target else ""))
for label, name in [("one changed row of 13h in 1280x960", "BM_PresentOneRow320x200/1280/960"),
                    ("one changed row of 12h in 1280x960", "BM_PresentOneRow640x480/1280/960")]:
    rows.append(("hosts (Xvfb)", "present " + label, min_med(present_least.get(name), present.get(name)),
                 "", "", "none set", ""))
for label, name in [("empty window 640x480", "Floor/clear/640/480"), ("empty window 960x720", "Floor/clear/960/720")]:
    f = floor.get(name)
    rows.append(("hosts (Xvfb)", "SDL clear + present, " + label, fmt_us(f) if f else "n/a", "", "", "", ""))
for mode, name in [("13h", "19"), ("12h", "18"), ("03h", "3")]:
    b = present.get("BM_RenderFrameOnly/" + name)
    p = present.get("BM_PrepareFrame/" + name)
    measured = fmt_us(b) if b else "n/a"
    if p:
        measured += " (with watch + overlay %s)" % fmt_us(p)
    rows.append(("hosts (Xvfb)", "RenderFrame " + mode, measured, "", "", "part of the above", ""))

idle = ""
if os.path.exists(os.path.join(out, "idle.txt")):
    idle = open(os.path.join(out, "idle.txt")).read()
for label, key in [("idle CPU, KeyWait polls", "key polls"), ("idle CPU, WaitInput polls", "key + mouse polls")]:
    m = re.search(re.escape(key) + r" \(.*?=\s*([\d.]+) % of one core", idle)
    value = float(m.group(1)) if m else None
    rows.append(("hosts (Xvfb)", label, "%.2f %% of a core" % value if m else "n/a", "", "", "< 1 %",
                 verdict(value, 1.0) if m else "not measured"))

fade = open(os.path.join(out, "fade.txt")).read() if os.path.exists(os.path.join(out, "fade.txt")) else ""
m = re.search(r"min (\d+), mean ([\d.]+) of 64", fade)
t = re.search(r"took (\d+) ms", fade)
rows.append(("hosts (Xvfb)", "demo-viewer fade: frames shown of 64", "least %s, mean %s" % m.groups() if m else "n/a",
             "one fade %s ms (64 x 5 ms = 320)" % t.group(1) if t else "", "", ">= 50",
             ("ok" if int(m.group(1)) >= 50 else "MISSED") if m else "not measured"))

memory = open(os.path.join(out, "memory.txt")).read() if os.path.exists(os.path.join(out, "memory.txt")) else ""
for m in re.finditer(r"^(.*?)\s+([\d.]+) MB input: peak\s+([\d.]+) MiB .*?([\d.]+) bytes per input byte", memory, re.M):
    per_byte = float(m.group(4))
    rows.append(("memory", "%s, %s MB" % (m.group(1), m.group(2)), "peak %s MiB" % m.group(3),
                 "%.2f bytes per input byte" % per_byte, "", "< 4 bytes per byte", verdict(per_byte, 4)))

motion = open(os.path.join(out, "motion.txt")).read() if os.path.exists(os.path.join(out, "motion.txt")) else ""
anchor = re.search(r"SDL waiting on events, pointer moving: +([\d.]+) %", motion)
m = re.search(r"editing screen, waiting: +([\d.]+) %", motion)
rows.append(("hosts (Xvfb)", "idle CPU, editor's editing screen", "%s %% of a core" % m.group(1) if m else "n/a",
             "", "", "< 1 %", verdict(float(m.group(1)), 1.0) if m else "not measured"))
for label, key in [("CPU, pointer moving, editor's first screen", "first screen"),
                   ("CPU, pointer moving, editor's editing screen", "editing screen")]:
    m = re.search(key + r", pointer moving: +([\d.]+) % of one core \((\d+) motion.*?([\d.]+) x the anchor", motion)
    ratio = float(m.group(3)) if m else None
    rows.append(("hosts (Xvfb)", label, "%s %% of a core" % m.group(1) if m else "n/a",
                 "plain SDL waiting on events %s %%; %s events/s" % (anchor.group(1) if anchor else "?",
                                                                      m.group(2) if m else "?"),
                 "%.2f x" % ratio if ratio else "", "< 1.5 x", verdict(ratio, 1.5) if ratio else "not measured"))

def startup(file):
    """Each turn's median, least and most in ms."""
    path = os.path.join(out, file)
    text = open(path).read() if os.path.exists(path) else ""
    return [tuple(map(float, m)) for m in re.findall(r"median ([\d.]+) ms \(least ([\d.]+), most ([\d.]+)", text)]

floor_start = startup("startup_floor.txt")
for label, file in [("start to first frame, editor", "startup.txt"),
                    ("  same, SDL OpenGL renderer*", "startup_opengl.txt")]:
    turns = startup(file)
    if not turns:
        rows.append(("hosts (Xvfb)", label, "n/a", "", "", "", "not measured"))
        continue
    median = statistics.median(t[0] for t in turns)
    least = min(t[1] for t in turns)
    limit, ratio, target, ok = "most %.1f ms" % max(t[2] for t in turns), "", "none set", ""
    if floor_start and file == "startup.txt":
        limit = "plain SDL %.1f / %.1f ms" % (min(t[1] for t in floor_start),
                                              statistics.median(t[0] for t in floor_start))
        r = statistics.median(a[0] / b[0] for a, b in zip(turns, floor_start))
        ratio, target, ok = "%.2f x" % r, "< 1.1 x", verdict(r, 1.1)
    rows.append(("hosts (Xvfb)", label, "%.1f / %.1f ms" % (least, median), limit, ratio, target, ok))

# The web host in headless Chromium (software compositing), beside the
# window host's figures above: the same frames, the same idle wait.
web = {}
if os.path.exists(os.path.join(out, "web.json")):
    with open(os.path.join(out, "web.json")) as f:
        web = json.load(f)
web_frames = [
    ("present 13h (320x200)", "19", "BM_Present320x200/960/720", 200),
    ("present 12h (640x480)", "18", "BM_Present640x480/960/720", 500),
    ("present 03h (640x400)", "3", "BM_PresentText80x25/640/480", 500),
    ("present 01h (320x400)", "1", None, 500),
]
for label, mode, window_name, target in web_frames:
    ms = web.get("frame_ms", {}).get(mode)
    value = ms * 1000 if ms is not None else None
    w = present.get(window_name) if window_name else None
    floor_ms = web.get("canvas_ms", {}).get(mode)
    render_ms = web.get("render_ms", {}).get(mode)
    reference = "putImageData alone %s" % fmt_us(floor_ms * 1000) if floor_ms is not None else ""
    if render_ms is not None:
        reference += "; RenderFrame %s" % fmt_us(render_ms * 1000)
    if w:
        reference += "; window host %s" % fmt_us(w)
    rows.append(("hosts (headless Chromium)", label, fmt_us(value), reference,
                 "%.2f x" % (ms / floor_ms) if ms and floor_ms else "", "< %.1f ms" % (target / 1000),
                 verdict(value, target) if value is not None else "not measured"))
value = web.get("idle_cpu_percent")
window_idle = re.search(r"key polls \(.*?=\s*([\d.]+) % of one core", idle)
rows.append(("hosts (headless Chromium)", "idle CPU of the tab, demo-shapes waits for a key",
             "%.2f %% of a core" % value if value is not None else "n/a",
             "window host %s %%" % window_idle.group(1) if window_idle else "", "", "< 1 %",
             verdict(value, 1.0) if value is not None else "not measured"))
for label, mode, _, _ in web_frames:
    ms, floor_ms = web.get("frame_ms_whole", {}).get(mode), web.get("canvas_ms", {}).get(mode)
    if ms is None or not floor_ms:
        continue
    rows.append(("hosts (headless Chromium)", label.replace("present", "present of a whole new picture"),
                 fmt_us(ms * 1000), "putImageData alone %s (into a shown canvas)" % fmt_us(floor_ms * 1000),
                 "%.2f x" % (ms / floor_ms), "< 2 x", verdict(ms / floor_ms, 2.0)))
for program, f in web.get("waiting_cpu", {}).items():
    tab, window = f.get("tab"), f.get("window")
    rows.append(("hosts (headless Chromium)", "CPU of the tab while %s waits for a key" % program,
                 "%.2f %% of a core" % tab, "window host %.2f %%" % window if window else "",
                 "%.2f x" % (tab / window) if window else "", "< 1.2 x",
                 verdict(tab / window, 1.2) if window else "not measured"))
for program in ("demo-shapes", "editor"):
    f = web.get("first_frame_" + program)
    rows.append(("hosts (headless Chromium)", "page to first frame, " + program,
                 "%.0f ms first load" % f["first_load"] if f else "n/a",
                 "%.0f ms from the cache" % f["cached_median"] if f else "", "", "none set", ""))

# 3. Whole programs.
progs = medians("programs")
for label, name in [("editor: new GL2, draw 3 glyphs, F2", "EditorCreateDrawSave"),
                    ("  same, 15 changes, 15 x F6, 15 x Shift+F6", "EditorUndoRedo"),
                    ("editor: convert BIG20.GL1 (20 rows)", "EditorConvert20Rows")]:
    b = progs.get(name)
    rows.append(("programs (headless)", label, fmt_us(us(b)) if b else "n/a", "", "", "none set", ""))

# An undo step beside the change it records (16-row font, 8-column cells).
undo = medians("undo")
for label, name in [("F5 copy, one glyph", "Copy"), ("F4 invert, all glyphs", "Invert"),
                    ("F3 mirror, all glyphs", "Mirror")]:
    b, r = undo.get(name), undo.get(name + ":recorded")
    if not b or not r:
        rows.append(("undo steps", label, "n/a", "", "", "", "not measured"))
        continue
    rows.append(("undo steps", label + ", recorded", fmt_us(us(r)), "change alone " + fmt_us(us(b)),
                 "%.2f x" % (r["real_time"] / b["real_time"]), "none set", ""))
b = undo.get("UndoRedo")
rows.append(("undo steps", "F6 then Shift+F6, all glyphs", fmt_us(us(b)) if b else "n/a", "", "", "none set", ""))

# The converter beside the single-purpose peers (bench/convert/convert_peers.py).
convert_text = open(os.path.join(out, "convert.txt")).read() if os.path.exists(os.path.join(out, "convert.txt")) else ""
for line in convert_text.splitlines():
    m = re.match(r"convert (.*?): ours ([\d.]+)/([\d.]+) s ([\d.]+) MiB; (\S+) ([\d.]+)/([\d.]+) s ([\d.]+) MiB; "
                 r"ratio ([\d.]+) time, ([\d.]+) memory(.*)", line)
    if not m:
        if line.startswith("convert "):
            label, _, why = line[len("convert "):].partition(": ")
            rows.append(("converter", label, "n/a", why, "", "", "not measured"))
        continue
    label, ol, om, omem, peer, pl, pm, pmem, rt, rm, note = m.groups()
    ms = lambda v: "%.1f ms" % (float(v) * 1000) if float(v) < 1 else "%.2f s" % float(v)
    rows.append(("converter", label, "%s / %s, %s MiB" % (ms(ol), ms(om), omem),
                 "%s %s / %s, %s MiB%s" % (peer, ms(pl), ms(pm), pmem, note),
                 "%s x time, %s x memory" % (rt, rm), "<= 1 x both",
                 "ok" if float(rt) <= 1.0 and float(rm) <= 1.0 else "MISSED"))

# Writing KRAX16 as TrueType and WOFF2, beside FreeType reading that font and
# Brotli alone packing it; the sizes in bytes.
webfont = medians("webfont")
for label, name, anchor_label, anchor in [("write KRAX16 as TTF", "BM_WriteTtf", "FreeType opens and draws it", "BM_FreeTypeTtf"),
                                          ("write KRAX16 as WOFF2", "BM_WriteWoff2", "Brotli alone on the TTF", "BM_BrotliTtf")]:
    b, a = webfont.get(name), webfont.get(anchor)
    if not b or not a:
        rows.append(("web fonts", label, "n/a", "", "", "", "not measured"))
        continue
    rows.append(("web fonts", label, fmt_us(us(b)), "%s %s" % (anchor_label, fmt_us(us(a))),
                 "%.2f x" % (b["real_time"] / a["real_time"]), "none set", ""))
sizes = ", ".join("%s %d" % (kind, webfont[name]["bytes"]) for kind, name in
                  [("OTB", "BM_WriteOtb"), ("TTF", "BM_WriteTtf"), ("WOFF", "BM_WriteWoff"), ("WOFF2", "BM_WriteWoff2")]
                  if name in webfont and "bytes" in webfont[name])
rows.append(("web fonts", "KRAX16 in bytes", sizes or "n/a", "", "", "", ""))

slowest = {}
for label, name in [("test suite, ctest -j2", "ctest"), ("same, sanitized build (kit.sh test)", "ctest_sanitize")]:
    wall_file = os.path.join(out, name + "_wall.txt")
    if not os.path.exists(wall_file):
        continue
    start, end = map(float, open(wall_file).read().split())
    text = open(os.path.join(out, name + ".txt")).read()
    tests = re.findall(r"Test +#\d+: (\S+) \.+\s*(?:\*+)?(\w[\w ]*?)\s+([\d.]+) sec", text)
    failed = [t for t in tests if t[1] != "Passed"]
    total = sum(float(t[2]) for t in tests)
    wall = end - start
    rows.append(("programs (headless)", label, "%.1f s wall" % wall,
                 "%d tests, %.1f s summed, %d not passed" % (len(tests), total, len(failed)), "", "< 60 s",
                 verdict(wall, 60)))
    slowest[label] = sorted(tests, key=lambda t: -float(t[2]))[:6]

headers = ("figure", "measured (median)", "limit / reference (same run)", "ratio", "target", "")
widths = [max(len(str(r[i + 1])) for r in rows + [("",) + headers]) for i in range(len(headers))]
line = "  ".join("-" * w for w in widths)
print()
print("Glyphra benchmarks%s: %s build %s; window host draws with %s, plain SDL with renderer %s"
      % (" (--quick)" if quick == "1" else "", build_type, build, host_renderer, renderer))
print("load average %s at the start, %s at the end, %s cores; took %s s" % (load_start, load_end, cores, took))
print("figures min / median of the runs; ratios the median of each round's, each against its anchor in the same run")
section = None
for r in rows:
    if r[0] != section:
        section = r[0]
        print()
        print("== " + section)
        print("  ".join(h.ljust(w) for h, w in zip(headers, widths)))
        print(line)
    print("  ".join(str(c).ljust(w) for c, w in zip(r[1:], widths)).rstrip())
print()
for label, tests in slowest.items():
    print("slowest in %s: " % label + ", ".join("%s %.1f s" % (t[0], float(t[2])) for t in tests))
print("* the window host with SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1, its choice only where there is a GPU")
PY
