"""SIGKILL at random moments of editing sessions; see editor_kill9.sh.
Arguments: the editor binary, the number of sessions."""
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

editor, sessions = sys.argv[1], int(sys.argv[2])
HEIGHT = 8
original = bytes([HEIGHT, 8, 1]) + bytes((0x81 | ((i * 37 + 11) & 0xFF)) for i in range(256 * HEIGHT))
inverted = original[:3] + bytes(b ^ 0xFF for b in original[3:])


def square(c, r):
    return "%d %d" % (106 + 9 * c + 3, 11 + 9 * r + 3)


# Two hundred rounds of: invert the font, wait, open glyph A, paint its top left
# square with the left or the right button, wait with the glyph editor open,
# keep or drop it.
lines = ["key 3", "key Enter", "line"]
for i in range(200):
    lines += ["key F4", "wait 0.7", "key A", "wait 0.05", "click %s %s" % ("left" if i % 2 else "right", square(0, 0)),
              "wait 0.7", "key Enter" if i % 3 else "key Esc", "wait 0.05"]
SCRIPT = "\n".join(lines) + "\n"


def run(dir, script, env_extra=None):
    with open(os.path.join(dir, "script.txt"), "w") as f:
        f.write(script)
    env = dict(os.environ, GLYPHRA_HOST="headless", GLYPHRA_SCRIPT="script.txt")
    return subprocess.Popen([editor], cwd=dir, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def copies(dir):
    return [n for n in os.listdir(dir) if n.startswith(".glyphra-recovery-")]


def whole(font):
    """A font the sessions can make: every glyph but A original or inverted
    alike, A perhaps with its top left pixel changed."""
    if len(font) != len(original) or font[:3] != original[:3]:
        return False
    for base in (original, inverted):
        a = slice(3 + 65 * HEIGHT, 3 + 66 * HEIGHT)
        if font[:a.start] + font[a.stop:] == base[:a.start] + base[a.stop:]:
            return font[a.start + 1:a.stop] == base[a.start + 1:a.stop] and (font[a.start] ^ base[a.start]) & 0x7F == 0
    return False


def calibrate():
    dir = tempfile.mkdtemp(prefix="kill9-")
    with open(os.path.join(dir, "A.GL1"), "wb") as f:
        f.write(original)
    start = time.monotonic()
    run(dir, SCRIPT).wait()
    took = time.monotonic() - start
    shutil.rmtree(dir, ignore_errors=True)
    return took


def session(index, span):
    dir = tempfile.mkdtemp(prefix="kill9-")
    try:
        with open(os.path.join(dir, "A.GL1"), "wb") as f:
            f.write(original)
        rnd = random.Random(index)
        app = run(dir, SCRIPT)
        time.sleep(rnd.uniform(0, span))
        app.send_signal(signal.SIGKILL)
        app.wait()
        found = copies(dir)
        if len(found) > 1:
            return "session %d: %d copies" % (index, len(found))
        with open(os.path.join(dir, "A.GL1"), "rb") as f:
            if f.read() != original:
                return "session %d: A.GL1 changed without a save" % index
        script = "wait 0.05\ntext ask.txt\n"
        if found:
            script += "key j\nwait 0.05\npixels screen.bin\nkey F2\nwait 0.05\n"
        script += "text menu.txt\nkey 0\n"
        next_start = run(dir, script)
        _, err = next_start.communicate(timeout=60)
        if next_start.returncode != 0:
            return "session %d: the next start ended with %d: %s" % (index, next_start.returncode, err.decode())
        ask = open(os.path.join(dir, "ask.txt"), encoding="utf-8").read()
        asked = "Ungesicherte Änderungen an A.GL1 gefunden. Wiederherstellen? (j/N)" in ask
        if asked != bool(found):
            return "session %d: copy %s, question %s" % (index, bool(found), asked)
        if "Glyphra-Editor v1.3" not in open(os.path.join(dir, "menu.txt"), encoding="utf-8").read():
            return "session %d: no main menu after the next start" % index
        with open(os.path.join(dir, "A.GL1"), "rb") as f:
            font = f.read()
        if not whole(font):
            return "session %d: the font saved from the copy is damaged" % index
        if copies(dir):
            return "session %d: the copy is still there after the save" % index
        return "offered" if found else "none"
    finally:
        shutil.rmtree(dir, ignore_errors=True)


span = calibrate() * 1.2
print("a whole session takes %.3f s" % (span / 1.2))
with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    results = list(pool.map(lambda i: session(i, span), range(sessions)))
failures = [r for r in results if r not in ("offered", "none")]
for f in failures[:10]:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print("ok: %d sessions killed; %d offered a copy that saved a whole font, %d asked nothing"
      % (sessions, results.count("offered"), results.count("none")))
