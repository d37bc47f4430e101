#!/usr/bin/env python3
"""glyphra-convert beside the single-purpose peers, in one run, each timed
by turns with its peer (wall time and peak memory of the process): Unifont's BDF (made from the Unifont package's .hex by hex2bdf) to
OTB against fonttosfnt; X11's fonts (the misc fonts of xfonts-base as BDF,
made by pcf2bdf) to OTB, one at a time, against fonttosfnt; the same to PSF
against bdf2psf; a TrueType font to BDF against FontForge. Prints one line
a figure: "convert NAME: ours MIN/MEDIAN s MEM MiB; PEER MIN/MEDIAN s MEM
MiB; ratio TIME_RATIO time, MEM_RATIO memory" (a peer that fails says so).

usage: convert_peers.py GLYPHRA_CONVERT RUN_MEASURED [--quick]
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

convert = os.path.abspath(sys.argv[1])
measure = os.path.abspath(sys.argv[2])
quick = "--quick" in sys.argv[3:]
runs = 3 if quick else 9
fonts_limit = 40 if quick else None
work = tempfile.mkdtemp(prefix="glyphra-convert-peers-")


def run(argv):
    """Seconds and peak MiB of one run (from run_measured, a small process
    that forks it: a child forked by Python would count Python's memory as
    its own); None and the exit status when it failed."""
    out = subprocess.run([measure] + argv, capture_output=True, text=True, cwd=work).stdout.split()
    seconds, kib, status = float(out[0]), int(out[1]), int(out[2])
    if status != 0:
        return None, status
    return (seconds, kib / 1024.0), 0


def side_by_side(name, ours, peer_name, peer, repeats):
    """ours/peer: lists of argv lists, run in turns `repeats` times."""
    mine, theirs, failed = [], [], None
    for _ in range(repeats):
        for argv in ours:
            r, _ = run(argv)
            if r is None:
                print("convert %s: ours failed (%s)" % (name, " ".join(argv)))
                return
            mine.append(r)
        for argv in peer:
            r, code = run(argv)
            if r is None:
                failed = code
                continue
            theirs.append(r)
    t = [m[0] for m in mine]
    line = "convert %s: ours %.4f/%.4f s %.1f MiB" % (name, min(t), statistics.median(t), max(m[1] for m in mine))
    if not theirs:
        line += "; %s failed (exit %s) on every run" % (peer_name, failed)
    else:
        p = [m[0] for m in theirs]
        line += "; %s %.4f/%.4f s %.1f MiB" % (peer_name, min(p), statistics.median(p), max(m[1] for m in theirs))
        line += "; ratio %.2f time, %.2f memory" % (statistics.median(t) / statistics.median(p),
                                                   max(m[1] for m in mine) / max(m[1] for m in theirs))
        if failed is not None:
            line += " (%s failed on %d of %d)" % (peer_name, len(peer) * repeats - len(theirs), len(peer) * repeats)
    print(line, flush=True)


def per_font(name, fonts, ours, peer_name, peer):
    """Each font once by turns with the peer; min/median over the fonts."""
    mine, theirs, failed = [], [], 0
    for font in fonts:
        r, _ = run(ours(font))
        if r is None:
            continue
        q, _ = run(peer(font))
        if q is None:
            failed += 1
            continue
        mine.append(r)
        theirs.append(q)
    if not mine:
        print("convert %s: %s failed on all %d fonts" % (name, peer_name, len(fonts)))
        return
    t, p = [m[0] for m in mine], [m[0] for m in theirs]
    mm, pm = statistics.median(m[1] for m in mine), statistics.median(m[1] for m in theirs)
    print("convert %s, %d fonts: ours %.4f/%.4f s %.1f MiB; %s %.4f/%.4f s %.1f MiB; ratio %.2f time, %.2f memory%s"
          % (name, len(mine), min(t), statistics.median(t), mm, peer_name, min(p),
             statistics.median(p), pm, statistics.median(t) / statistics.median(p), mm / pm,
             " (%s failed on %d more)" % (peer_name, failed) if failed else ""), flush=True)


def have(tool):
    return shutil.which(tool) is not None


# Unifont as BDF.
unifont = os.path.join(work, "unifont.bdf")
if have("hex2bdf") and os.path.exists("/usr/share/unifont/unifont.hex"):
    with open("/usr/share/unifont/unifont.hex") as src:
        text = subprocess.run(["hex2bdf"], stdin=src, capture_output=True, text=True, check=True).stdout
    # fonttosfnt (1.2.2) crashes on an empty string property: hex2bdf's COPYRIGHT "" goes.
    if '\nCOPYRIGHT ""\n' in text:
        text = text.replace('\nCOPYRIGHT ""\n', "\n").replace("STARTPROPERTIES 24\n", "STARTPROPERTIES 23\n")
    with open(unifont, "w") as dst:
        dst.write(text)
    if have("fonttosfnt"):
        side_by_side("unifont BDF (%.1f MB) to OTB" % (os.path.getsize(unifont) / 1e6),
                     [[convert, "--crop", unifont, os.path.join(work, "u.otb")]], "fonttosfnt",
                     [["fonttosfnt", "-b", "-o", os.path.join(work, "u-peer.otb"), unifont]], runs)
else:
    print("convert unifont BDF to OTB: not measured (no hex2bdf or unifont.hex)")

# X11's misc fonts as BDF.
bdfs = []
if have("pcf2bdf"):
    for pcf in sorted(glob.glob("/usr/share/fonts/X11/misc/*.pcf.gz"))[:fonts_limit]:
        out = os.path.join(work, os.path.basename(pcf)[:-7] + ".bdf")
        if subprocess.run(["pcf2bdf", "-o", out, pcf], stderr=subprocess.DEVNULL).returncode == 0:
            bdfs.append(out)
if bdfs and have("fonttosfnt"):
    per_font("X11 BDF to OTB, per font", bdfs, lambda f: [convert, "--crop", f, f + ".otb"], "fonttosfnt",
             lambda f: ["fonttosfnt", "-b", "-o", f + ".peer.otb", f])
if bdfs and have("bdf2psf"):
    sets = "/usr/share/bdf2psf/ascii.set+/usr/share/bdf2psf/linux.set"
    per_font("X11 BDF to PSF, per font", bdfs, lambda f: [convert, "--crop", f, f + ".psf"], "bdf2psf",
             lambda f: ["bdf2psf", "--fb", f, "/usr/share/bdf2psf/standard.equivalents", sets, "256",
                        f + ".peer.psf"])
ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
if have("fontforge") and os.path.exists(ttf):
    side_by_side("TTF (DejaVu Sans Mono) to BDF at 16 px", [[convert, "--crop", "--size=16", ttf, "d.bdf"]],
                 "FontForge", [["fontforge", "-quiet", "-lang=ff", "-c",
                                'Open($1); BitmapsAvail([16]); Generate($2, "bdf")', ttf, "d-peer."]],
                 1 if quick else 3)
shutil.rmtree(work, ignore_errors=True)
