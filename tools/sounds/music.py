"""The two music tracks: short arrangements (chords, bass, drums, a hook) rendered into a circular buffer, so
every note's tail and the room wrap around the end and the track loops without a seam."""

import math

from synth import (TAU, bandpass, drive, env_adsr, env_decay, fm, highpass, lowpass, mix, multiply, noise,
                   normalize, osc, reverb, seconds)


def note(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


# ------------------------------------------------------------------------------------------- drums


def kick(rng, punch=1.0):
    length = 0.35
    body = multiply(osc(length, lambda t: 45.0 + 110.0 * math.exp(-t * 30.0), "sine"), env_decay(length, 0.11, 0.001))
    click = multiply(highpass(noise(0.01, rng), 2000.0), env_decay(0.01, 0.002, 0.0005))
    mix(body, click, 0.0, 0.3 * punch)
    return drive(body, 1.5 * punch)


def snare(rng, length=0.22):
    tone = multiply(osc(length, (200.0, 160.0), "tri"), env_decay(length, 0.05, 0.001))
    rattle = multiply(bandpass(noise(length, rng), 3500.0, 0.7), env_decay(length, 0.07, 0.001))
    return [0.5 * a + 0.8 * b for a, b in zip(tone, rattle)]


def clap(rng):
    out = []
    for i, g in enumerate((0.6, 0.7, 1.0)):
        burst = multiply(bandpass(noise(0.18, rng), 1400.0, 1.2), env_decay(0.18, 0.01 if i < 2 else 0.06, 0.0005))
        mix(out, burst, 0.011 * i, g)
    return out


def hat(rng, open_hat=False):
    length = 0.3 if open_hat else 0.06
    tau = 0.09 if open_hat else 0.018
    return multiply(highpass(noise(length, rng), 7000.0, 0.9), env_decay(length, tau, 0.0005))


# ------------------------------------------------------------------------------------------- instruments


def epiano(freq, length, velocity=1.0):
    body = fm(length, freq, 1.0, lambda t: 1.6 * velocity * math.exp(-t * 5.0))
    bell = fm(length, freq * 2.0, 3.0, lambda t: 0.8 * math.exp(-t * 14.0))
    env = env_adsr(length, 0.004, 0.6, 0.45, 0.15)
    return multiply([a + 0.2 * b for a, b in zip(body, bell)], env)


def pluck(freq, length, shape="square", bright=3500.0, tau=0.12):
    voice = osc(length, freq, shape)
    voice = lowpass(voice, lambda t: 300.0 + bright * math.exp(-t / tau), 1.2)
    return multiply(voice, env_adsr(length, 0.003, length * 0.5, 0.4, length * 0.3))


def saw_pad(freqs, length, rng, cutoff=1400.0):
    out = [0.0] * seconds(length)
    for f in freqs:
        for detune in (-0.004, 0.0, 0.005):
            mix(out, osc(length, f * (1.0 + detune), "saw", rng.random()), 0.0, 0.12)
    out = lowpass(out, cutoff, 0.8)
    return multiply(out, env_adsr(length, 0.25, 0.3, 0.8, 0.35))


def sub_bass(freq, length):
    sine = osc(length, freq, "sine")
    tri = osc(length, freq * 2.0, "tri")
    env = env_adsr(length, 0.005, 0.1, 0.8, 0.05)
    return multiply(drive([s + 0.15 * t for s, t in zip(sine, tri)], 1.3), env)


def saw_bass(freq, length, accent=1.0):
    voice = osc(length, freq, "saw")
    voice = lowpass(voice, lambda t: 220.0 + 1200.0 * accent * math.exp(-t * 25.0), 1.8)
    return multiply(drive(voice, 1.6), env_adsr(length, 0.002, 0.05, 0.7, 0.02))


def lead(freq, length):
    vib = lambda t: freq * (1.0 + 0.007 * math.sin(TAU * 5.2 * t) * min(1.0, t / 0.15))
    voice = [0.6 * a + 0.4 * b for a, b in zip(osc(length, vib, "square"), osc(length, vib, "saw"))]
    voice = lowpass(voice, 2600.0, 1.0)
    return multiply(voice, env_adsr(length, 0.01, 0.1, 0.75, min(0.12, length * 0.3)))


# ------------------------------------------------------------------------------------------- tracks


def bgm_lobby(rng):
    """Easy-going lobby groove, 100 beats a minute, 8 bars: C Am F G | C Am Dm G."""
    bpm = 100.0
    beat = 60.0 / bpm
    bars = 8
    total = seconds(bars * 4 * beat)
    out = [0.0] * total
    chords = [(48, (60, 64, 67, 71)), (45, (60, 64, 67, 69)), (41, (60, 65, 69, 72)), (43, (59, 62, 67, 71)),
              (48, (60, 64, 67, 71)), (45, (60, 64, 67, 72)), (50, (60, 62, 65, 69)), (43, (59, 62, 65, 67))]
    melody = [  # (bar, beat, midi, beats)
        (0, 0.5, 76, 0.5), (0, 1.0, 79, 1.0), (0, 2.5, 76, 0.5), (0, 3.0, 74, 1.0),
        (1, 0.5, 72, 0.5), (1, 1.0, 76, 1.5), (1, 3.0, 72, 1.0),
        (2, 0.5, 69, 0.5), (2, 1.0, 72, 1.0), (2, 2.5, 77, 0.5), (2, 3.0, 76, 1.0),
        (3, 0.5, 74, 0.5), (3, 1.0, 71, 1.0), (3, 2.0, 74, 2.0),
        (4, 0.5, 76, 0.5), (4, 1.0, 79, 1.0), (4, 2.5, 81, 0.5), (4, 3.0, 79, 1.0),
        (5, 0.5, 76, 0.5), (5, 1.0, 72, 1.5), (5, 3.0, 76, 1.0),
        (6, 0.5, 74, 0.5), (6, 1.0, 77, 1.0), (6, 2.5, 76, 0.5), (6, 3.0, 74, 1.0),
        (7, 0.5, 71, 0.5), (7, 1.0, 74, 1.0), (7, 2.0, 67, 2.0),
    ]
    for bar, (root, voicing) in enumerate(chords):
        t0 = bar * 4 * beat
        for at, vel in ((0.0, 1.0), (1.5, 0.7), (2.5, 0.8)):
            length = beat * (1.5 if at < 2.0 else 1.5)
            for n in voicing:
                mix(out, epiano(note(n), length, vel), t0 + at * beat, 0.09 * vel, wrap=True)
        for at, beats, octave in ((0.0, 1.4, 0), (1.5, 0.45, 0), (2.0, 0.9, 0), (3.0, 0.45, 12), (3.5, 0.45, 0)):
            mix(out, sub_bass(note(root - 12 + octave), beats * beat), t0 + at * beat, 0.45, wrap=True)
        for b in range(4):
            if b in (0, 2):
                mix(out, kick(rng, 0.8), t0 + b * beat, 0.7, wrap=True)
            else:
                mix(out, clap(rng), t0 + b * beat, 0.35, wrap=True)
            for half in (0.0, 0.5):
                swing = 0.08 if half else 0.0
                mix(out, hat(rng), t0 + (b + half + swing) * beat, 0.16 if half else 0.22, wrap=True)
        if bar % 4 == 3:
            mix(out, kick(rng, 0.6), t0 + 3.5 * beat, 0.45, wrap=True)
    for bar, at, n, beats in melody:
        mix(out, pluck(note(n), beats * beat, "tri", 2800.0, 0.2), (bar * 4 + at) * beat, 0.22, wrap=True)
        mix(out, pluck(note(n + 12), beats * beat * 0.5, "sine", 2000.0, 0.1), (bar * 4 + at) * beat, 0.05,
            wrap=True)
    out = reverb(out, 0.8, 0.45, 0.35, loop=True)
    return normalize(drive(out, 1.2), 0.7)


def bgm_battle(rng):
    """Driving match theme, 128 beats a minute, 12 bars: Am F G Em | Am F G E | Dm Am F E."""
    bpm = 128.0
    beat = 60.0 / bpm
    bars = 12
    total = seconds(bars * 4 * beat)
    out = [0.0] * total
    chords = [(45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67)), (40, (59, 64, 67)),
              (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67)), (40, (56, 59, 64)),
              (38, (57, 62, 65)), (45, (57, 60, 64)), (41, (57, 60, 65)), (40, (56, 59, 64))]
    sixteenth = beat / 4.0
    hook = [  # (bar, sixteenth, midi, sixteenths)
        (4, 0, 76, 3), (4, 3, 74, 1), (4, 4, 72, 2), (4, 6, 71, 2), (4, 8, 69, 4), (4, 12, 72, 4),
        (5, 0, 77, 3), (5, 3, 76, 1), (5, 4, 74, 2), (5, 6, 72, 2), (5, 8, 69, 8),
        (6, 0, 74, 3), (6, 3, 76, 1), (6, 4, 79, 4), (6, 8, 76, 2), (6, 10, 74, 2), (6, 12, 71, 4),
        (7, 0, 71, 4), (7, 4, 68, 4), (7, 8, 71, 4), (7, 12, 76, 4),
        (8, 0, 74, 4), (8, 4, 77, 4), (8, 8, 81, 6), (8, 14, 79, 2),
        (9, 0, 76, 6), (9, 6, 72, 2), (9, 8, 69, 8),
        (10, 0, 72, 3), (10, 3, 74, 1), (10, 4, 76, 4), (10, 8, 77, 4), (10, 12, 76, 4),
        (11, 0, 75, 4), (11, 4, 76, 12),
    ]
    for bar, (root, triad) in enumerate(chords):
        t0 = bar * 4 * beat
        mix(out, saw_pad([note(n) for n in triad], 4 * beat, rng, 1100.0), t0, 0.16, wrap=True)
        for s in range(16):
            octave = 12 if s % 4 == 2 else 0
            accent = 1.0 if s % 4 == 0 else 0.55
            mix(out, saw_bass(note(root - 12 + octave), sixteenth * 0.9, accent), t0 + s * sixteenth, 0.3,
                wrap=True)
            arp = triad[(s * 2 + bar) % len(triad)] + (12 if s % 8 >= 4 else 0)
            mix(out, pluck(note(arp + 12), sixteenth * 1.6, "square", 3000.0, 0.05), t0 + s * sixteenth, 0.07,
                wrap=True)
        for b in range(4):
            mix(out, kick(rng, 1.1), t0 + b * beat, 0.8, wrap=True)
            if b in (1, 3):
                mix(out, snare(rng), t0 + b * beat, 0.5, wrap=True)
                mix(out, clap(rng), t0 + b * beat, 0.2, wrap=True)
            mix(out, hat(rng, True), t0 + (b + 0.5) * beat, 0.13, wrap=True)
            for q in (0.25, 0.75):
                mix(out, hat(rng), t0 + (b + q) * beat, 0.1, wrap=True)
        if bar in (3, 7, 11):
            for s in (12, 13, 14, 15):
                mix(out, snare(rng, 0.12), t0 + s * sixteenth, 0.25 + 0.07 * (s - 12), wrap=True)
    for bar, s, n, length in hook:
        mix(out, lead(note(n), length * sixteenth), (bar * 4) * beat + s * sixteenth, 0.16, wrap=True)
    out = reverb(out, 0.75, 0.5, 0.25, loop=True)
    return normalize(drive(out, 1.4), 0.7)


TRACKS = {"bgm_lobby": bgm_lobby, "bgm_battle": bgm_battle}
