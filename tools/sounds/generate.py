#!/usr/bin/env python3
"""Writes the game's sounds: effects and the two music tracks synthesised here, the announcer's calls
spoken with espeak-ng and shaped with sox.

    tools/sounds/generate.py            write everything into assets/Sound/
    tools/sounds/generate.py --check    measure every file with `sox -n stat` (level, no clipping)
    tools/sounds/generate.py --only std_rifle_shot_3 voice_bonus   rewrite just these

The same inputs give the same files: every sound draws its noise from its own seeded random source.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import effects  # noqa: E402
import music  # noqa: E402
import synth  # noqa: E402
import voices  # noqa: E402

ROOT = HERE.parent.parent
SFX_DIR = ROOT / "assets" / "Sound" / "SFX"
BGM_DIR = ROOT / "assets" / "Sound" / "BGM"
SEED = 20240611


def rng_for(name):
    return random.Random(SEED ^ zlib.crc32(name.encode("utf-8")))


def write_effect(name, fn):
    buf = fn(rng_for(name))
    if name not in effects.LOOPED:
        buf = synth.trim_tail(buf)
    buf = synth.normalize(buf, 0.89)
    synth.write_wav(SFX_DIR / (name + ".wav"), buf)


def write_track(name, fn):
    buf = fn(rng_for(name))
    with tempfile.TemporaryDirectory() as tmp:
        raw = Path(tmp) / (name + ".wav")
        synth.write_wav(raw, buf)
        if shutil.which("sox"):
            # Vorbis at quality 4 keeps a 30 s loop near 200 KB; -R makes the stream serial repeatable.
            subprocess.run(["sox", "-R", str(raw), "-C", "4", str(BGM_DIR / (name + ".ogg"))], check=True)
        else:
            shutil.copy(raw, BGM_DIR / (name + ".wav"))


def stat(path):
    result = subprocess.run(["sox", str(path), "-n", "stat"], capture_output=True, text=True)
    values = {}
    for line in result.stderr.splitlines():
        m = re.match(r"^([A-Za-z ()]+?):\s+(-?[0-9.]+)", line)
        if m:
            values[m.group(1).strip()] = float(m.group(2))
    return values


def check():
    files = sorted(SFX_DIR.glob("*.wav")) + sorted(BGM_DIR.glob("*.*"))
    bad = 0
    total = 0
    print("%-32s %8s %8s %8s %8s" % ("file", "seconds", "rms", "peak", "kB"))
    for f in files:
        v = stat(f)
        peak = max(abs(v.get("Maximum amplitude", 0.0)), abs(v.get("Minimum amplitude", 0.0)))
        rms = v.get("RMS     amplitude", v.get("RMS amplitude", 0.0))
        size = f.stat().st_size
        total += size
        problem = ""
        if rms <= 0.0:
            problem = "  SILENT"
        elif peak >= 0.999:
            problem = "  CLIPS"
        bad += bool(problem)
        print("%-32s %8.3f %8.4f %8.4f %8.1f%s" % (f.relative_to(ROOT / "assets" / "Sound"),
                                                  v.get("Length (seconds)", 0.0), rms, peak, size / 1024.0, problem))
    print("%d files, %.2f MB, %d with a problem" % (len(files), total / (1024.0 * 1024.0), bad))
    return 1 if bad else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="measure the written files instead")
    parser.add_argument("--only", nargs="*", help="sound names to rewrite")
    args = parser.parse_args()
    if args.check:
        return check()

    SFX_DIR.mkdir(parents=True, exist_ok=True)
    BGM_DIR.mkdir(parents=True, exist_ok=True)
    wanted = set(args.only) if args.only else None

    def take(name):
        return wanted is None or name in wanted

    for name, fn in effects.all_effects().items():
        if take(name):
            write_effect(name, fn)
            print("sfx  ", name)
    if any(take(n) for n in voices.CALLS):
        if not voices.tools_present():
            print("espeak-ng and sox are needed for the voices: apt-get install -y espeak-ng sox", file=sys.stderr)
            return 1
        for name in voices.CALLS:
            if take(name):
                voices.render(name, SFX_DIR / (name + ".wav"), synth.SR)
                print("voice", name)
    for name, fn in music.TRACKS.items():
        if take(name):
            write_track(name, fn)
            print("bgm  ", name)
    return 0


if __name__ == "__main__":
    os.chdir(ROOT)
    sys.exit(main())
