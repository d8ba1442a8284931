"""The announcer's score calls: spoken by espeak-ng, shaped by sox into a loud, close, slightly roomy voice."""

import os
import shutil
import subprocess
import tempfile

# name → (text, intensity 0 … 5). Intensity raises the pitch, the drive and the room.
CALLS = {
    "voice_1": ("One.", 0),
    "voice_2": ("Two.", 0),
    "voice_3": ("Three.", 0),
    "voice_4": ("Four.", 0),
    "voice_5": ("Five.", 0),
    "voice_6": ("Six!", 1),
    "voice_7": ("Seven!", 1),
    "voice_8": ("Eight!", 1),
    "voice_9": ("Nine!", 2),
    # A run of high hits climbs from a plain "Ten" to an all-out shout.
    "voice_high_0": ("Ten!", 2),
    "voice_high_1": ("Great shot!", 3),
    "voice_high_2": ("Excellent!", 3),
    "voice_high_3": ("Perfect!", 4),
    "voice_high_4": ("Amazing!", 5),
    "voice_high_5": ("Unbelievable!", 5),
    "voice_missshot": ("Miss.", 0),
    "voice_bonus": ("Bonus!", 3),
    "voice_headshot": ("Head shot!", 5),
}


def tools_present():
    return shutil.which("espeak-ng") is not None and shutil.which("sox") is not None


def _ssml(text, intensity):
    pitch = ["+0%", "+5%", "+10%", "+18%", "+26%", "+34%"][intensity]
    rate = ["95%", "100%", "105%", "108%", "112%", "115%"][intensity]
    rng = ["medium", "high", "high", "x-high", "x-high", "x-high"][intensity]
    return ('<speak><prosody pitch="%s" rate="%s" range="%s" volume="x-loud">'
            '<emphasis level="strong">%s</emphasis></prosody></speak>') % (pitch, rate, rng, text)


def render(name, out_path, rate):
    text, intensity = CALLS[name]
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run(["espeak-ng", "-v", "en-us+m3", "-m", "-s", "150", "-p", "38", "-a", "200", "-w", raw,
                        _ssml(text, intensity)], check=True)
        drive_db = 4 + 3 * intensity
        room = 22 + 8 * intensity
        # -R: sox's random source (dither) starts from the same seed, so the files come out the same.
        shaped = os.path.join(tmp, "shaped.wav")
        subprocess.run([
            "sox", "-R", raw, "-r", str(rate), "-c", "1", "-b", "16", shaped,
            # cut the synthesiser's leading and trailing silence
            "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse",
            # a deeper, fuller announcer
            "gain", "-12", "pitch", "-250", "highpass", "90", "bass", "+6", "150", "equalizer", "2800", "1q", "+5",
            # close and loud: squash the dynamics, then a touch of grit
            "compand", "0.003,0.12", "6:-70,-70,-36,-14,-20,-6,0,-3", "-3", "-90", "0.02",
            "overdrive", str(drive_db), "10",
            "gain", "-9", "lowpass", "7000",
            # a little arena room
            "pad", "0", "0.35", "reverb", str(room), "50", "70", "100", "8", "-6",
            "channels", "1",
            "reverse", "silence", "1", "0.005", "0.05%", "reverse",
        ], check=True)
        # soften both ends so nothing clicks
        subprocess.run(["sox", "-R", shaped, str(out_path), "fade", "t", "0.003", "-0", "0.03",
                        "norm", "-1"], check=True)
