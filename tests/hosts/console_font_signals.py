#!/usr/bin/env python3
"""The terminal host on a (fake) Linux virtual console: the console's own font
comes back whichever way demo-textmode ends (its last key, SIGTERM, SIGHUP,
Ctrl+C), while textfont's normal end leaves its font active, as it should.

Arguments: the fake console library, demo-textmode, textfont, the kit's
FONTS folder. Each program runs on a pseudo terminal with the library
preloaded."""
import os
import pty
import select
import shutil
import signal
import sys
import tempfile
import time

fake, demo, textfont, fonts = sys.argv[1:5]
work = tempfile.mkdtemp(prefix="console_font_")
run_dir = os.path.join(work, "run")
os.mkdir(run_dir)
shutil.copytree(fonts, os.path.join(work, "FONTS"))
state = os.path.join(work, "console")

glyph_stride = 32


def own_font():
    data = bytes((i * 7 + 1) & 0xFF for i in range(256 * glyph_stride))
    return b"8 16 256\n" + data


def console_font_of(fnt_path, height):
    with open(fnt_path, "rb") as f:
        glyphs = f.read()
    data = bytearray(256 * glyph_stride)
    for g in range(256):
        data[g * glyph_stride:g * glyph_stride + height] = glyphs[g * height:(g + 1) * height]
    return b"8 %d 256\n" % height + bytes(data)


def read_state():
    try:
        with open(state, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def start(program):
    if os.path.exists(state):
        os.remove(state)
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(run_dir)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm", "LANG": "C.UTF-8",
               "GLYPHRA_HOST": "terminal", "LD_PRELOAD": fake, "GLYPHRA_FAKE_CONSOLE": state}
        # A sanitized build loads its runtime after the preloaded library.
        sanitizer = [os.environ.get("ASAN_OPTIONS", ""), "verify_asan_link_order=0"]
        env["ASAN_OPTIONS"] = ":".join(o for o in sanitizer if o)
        for name in ("LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        os.execve(program, [program], env)
    return pid, master


def drain(master, seconds):
    """Reads what the program writes for up to `seconds`; False once it is gone."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                if not os.read(master, 65536):
                    return False
            except OSError:
                return False
    return True


def wait_for(condition, master, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        drain(master, 0.05)
    return condition()


def finish(pid, master, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            os.close(master)
            return status
        drain(master, 0.05)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(master)
    return None


symbol = console_font_of(os.path.join(fonts, "SYMBOL.FNT"), 16)
krax = console_font_of(os.path.join(fonts, "KRAX16.FNT"), 16)

for how in ["last key", "SIGTERM", "SIGHUP", "Ctrl+C"]:
    pid, master = start(demo)
    drain(master, 0.5)
    os.write(master, b"x")  # the first key loads SYMBOL.FNT
    loaded = wait_for(lambda: read_state() == symbol, master)
    check(loaded, "%s: demo-textmode did not load SYMBOL.FNT into the console" % how)
    if how == "last key":
        os.write(master, b"x")
    elif how == "Ctrl+C":
        os.write(master, b"\x03")
    else:
        os.kill(pid, signal.SIGTERM if how == "SIGTERM" else signal.SIGHUP)
    status = finish(pid, master)
    check(status is not None, "%s: demo-textmode did not end" % how)
    check(read_state() == own_font(), "%s: the console did not get its own font back" % how)
    code = {"last key": 0, "SIGTERM": 128 + signal.SIGTERM, "SIGHUP": 128 + signal.SIGHUP, "Ctrl+C": 128 + signal.SIGINT}[how]
    check(status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == code,
          "%s: demo-textmode did not end with %d (status %r)" % (how, code, status))

pid, master = start(textfont)
status = finish(pid, master)
check(status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "textfont did not end with 0")
check(read_state() == krax, "textfont's normal end did not leave KRAX16.FNT active")

shutil.rmtree(work, ignore_errors=True)
if failures:
    sys.exit(1)
print("ok: the console font comes back on every way out of demo-textmode; textfont's stays")
