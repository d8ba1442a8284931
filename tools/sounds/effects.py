"""The game's sound effects, each a function of a seeded random source returning a mono buffer."""

import math

from synth import (SR, TAU, bandpass, drive, echo, env_adsr, env_decay, fm, highpass, lowpass, mix, multiply,
                   noise, osc, partials, reverb, scale, seconds, silence, svf)


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def tone(length, freq, shape, tau, attack=0.003):
    return multiply(osc(length, freq, shape), env_decay(length, tau, attack))


def bell(length, f, rng, bright=1.0, tau=0.6):
    """A struck bell: FM with a decaying index over a few inharmonic partials."""
    body = fm(length, f, 3.5, lambda t: 2.5 * bright * math.exp(-t * 6.0))
    ring = partials(length, [f, f * 2.76, f * 5.4], [tau, tau * 0.5, tau * 0.25], [0.6, 0.3, 0.15], rng)
    return [0.5 * a * e + b for a, b, e in zip(body, ring, env_decay(length, tau))]


def thump(length, f0, f1, tau):
    return multiply(osc(length, (f0, f1), "sine"), env_decay(length, tau, 0.001))


def burst(length, rng, cutoff, tau, mode="high", q=0.707):
    return multiply(svf(noise(length, rng), cutoff, q, mode), env_decay(length, tau, 0.0005))


def clink(rng, f=2400.0, length=0.25):
    return partials(length, [f, f * 1.51, f * 2.33, f * 3.1], [0.08, 0.05, 0.03, 0.02], [0.5, 0.3, 0.2, 0.1], rng)


def loopable(buf, overlap):
    """Folds the last `overlap` seconds onto the start, so the sound repeats without a seam."""
    n = seconds(overlap)
    body = buf[:-n]
    tail = buf[-n:]
    for i in range(n):
        w = i / n
        body[i] = body[i] * w + tail[i] * (1.0 - w)
    return body


# --------------------------------------------------------------------------------------------- interface


def sys_button(rng):
    out = tone(0.09, (1500.0, 1000.0), "sine", 0.025)
    mix(out, burst(0.01, rng, 3000.0, 0.002), 0.0, 0.5)
    mix(out, tone(0.07, 520.0, "tri", 0.02), 0.0, 0.5)
    return out


def sys_back_button(rng):
    out = tone(0.07, (900.0, 650.0), "sine", 0.02)
    mix(out, tone(0.09, (620.0, 420.0), "sine", 0.03), 0.055, 0.9)
    mix(out, burst(0.01, rng, 2500.0, 0.002), 0.0, 0.4)
    return out


def sys_coin(rng):
    out = multiply(osc(0.07, note(83), "square"), env_adsr(0.07, 0.002, 0.02, 0.8, 0.005))
    out = scale(out, 0.5)
    hi = multiply(osc(0.45, note(88), "square"), env_decay(0.45, 0.12))
    mix(out, lowpass(hi, 5000.0), 0.07, 0.5)
    mix(out, bell(0.45, note(100), rng, 0.5, 0.15), 0.07, 0.25)
    return out


def sys_find_rival(rng):
    # A sonar ping every 1.2 s, looped while the search runs.
    length = 1.2
    out = silence(length)
    ping = bell(1.1, 1320.0, rng, 0.3, 0.35)
    mix(out, ping, 0.0, 0.6, wrap=True)
    mix(out, tone(0.5, (1320.0, 1250.0), "sine", 0.12), 0.0, 0.4, wrap=True)
    mix(out, tone(0.4, 990.0, "sine", 0.1), 0.3, 0.15, wrap=True)
    return reverb(out, 0.82, 0.5, 0.5, loop=True)


def sys_gageprogress(rng):
    out = tone(0.04, (1700.0, 2100.0), "tri", 0.012)
    mix(out, tone(0.04, 3400.0, "sine", 0.006), 0.0, 0.2)
    return out


def std_use_rifle(rng):
    # Bolt pulled back and pushed home: two metallic clacks.
    out = silence(0.45)
    for at, f, g in ((0.0, 2100.0, 1.0), (0.17, 1700.0, 1.2)):
        hit = burst(0.06, rng, 2500.0, 0.01, "band", 1.5)
        mix(hit, clink(rng, f, 0.2), 0.0, 0.6)
        mix(hit, thump(0.05, 300.0, 160.0, 0.012), 0.0, 0.5)
        mix(out, hit, at, g)
    mix(out, lowpass(burst(0.12, rng, 1800.0, 0.05, "band", 0.8), 3000.0), 0.04, 0.25)
    return out


def std_use_bullet(rng):
    # A round pressed into the magazine: slide and a bright tink.
    out = scale(multiply(bandpass(noise(0.1, rng), (1500.0, 4000.0), 1.2), env_adsr(0.1, 0.03, 0.03, 0.6, 0.04)),
                0.4)
    mix(out, clink(rng, 3300.0, 0.3), 0.09, 0.8)
    mix(out, burst(0.01, rng, 4000.0, 0.002), 0.09, 0.5)
    return out


def std_use_arm(rng):
    # Strapping on gear: a rustle of cloth and a buckle snapping shut.
    rustle = bandpass(noise(0.3, rng), (900.0, 2200.0), 0.9)
    am = [0.5 + 0.5 * math.sin(TAU * 23.0 * i / SR) for i in range(len(rustle))]
    out = multiply(multiply(rustle, am), env_adsr(0.3, 0.05, 0.1, 0.7, 0.12))
    out = scale(out, 0.6)
    mix(out, clink(rng, 1900.0, 0.25), 0.27, 0.7)
    mix(out, thump(0.06, 220.0, 120.0, 0.02), 0.27, 0.6)
    return out


def std_ingame_pvpresult(rng):
    # The result panel slams open: a swell into a brass stab with a cymbal.
    swell = multiply(highpass(noise(0.5, rng), (600.0, 5000.0)), env_adsr(0.5, 0.45, 0.01, 1.0, 0.02))
    out = scale(swell, 0.3)
    stab = silence(1.2)
    for n in (60, 64, 67, 72):
        mix(stab, osc(1.2, note(n) * (1.0 + rng.uniform(-0.003, 0.003)), "saw"), 0.0, 0.25)
    stab = multiply(lowpass(stab, lambda t: 600.0 + 3500.0 * math.exp(-t * 4.0), 1.2), env_decay(1.2, 0.45))
    mix(out, stab, 0.5, 0.9)
    mix(out, thump(0.4, 120.0, 45.0, 0.12), 0.5, 0.9)
    mix(out, burst(0.9, rng, 5000.0, 0.3), 0.5, 0.3)
    return reverb(out, 0.8, 0.4, 0.35, tail=0.6)


def std_ingame_ui_impact(rng):
    out = thump(0.5, 140.0, 42.0, 0.14)
    mix(out, burst(0.08, rng, 1800.0, 0.02), 0.0, 0.6)
    mix(out, lowpass(burst(0.4, rng, 900.0, 0.12, "low"), 1200.0), 0.0, 0.5)
    return reverb(drive(out, 1.5), 0.75, 0.5, 0.3, tail=0.5)


def std_ingame_stagestart(rng):
    # A whoosh rising into a "ta-daa".
    whoosh = multiply(bandpass(noise(0.5, rng), (400.0, 4000.0), 1.5), env_adsr(0.5, 0.45, 0.01, 1.0, 0.05))
    out = scale(whoosh, 0.4)
    for at, notes, length in ((0.5, (67, 71, 74), 0.15), (0.68, (72, 76, 79, 84), 0.9)):
        chord = silence(length)
        for n in notes:
            vib = (lambda f: (lambda t: f * (1.0 + 0.006 * math.sin(TAU * 5.5 * t))))(note(n))
            mix(chord, osc(length, vib, "square"), 0.0, 0.18)
            mix(chord, osc(length, vib, "saw"), 0.0, 0.12)
        chord = multiply(lowpass(chord, 3500.0), env_adsr(length, 0.01, 0.1, 0.7, min(0.3, length * 0.4)))
        mix(out, chord, at)
    mix(out, thump(0.3, 110.0, 50.0, 0.1), 0.68, 0.6)
    return reverb(out, 0.8, 0.4, 0.3, tail=0.8)


def _arpeggio(notes, step, length, shape="square", tau=0.35):
    out = []
    for i, n in enumerate(notes):
        voice = multiply(osc(length, note(n), shape), env_decay(length, tau))
        mix(out, lowpass(voice, 4200.0), i * step, 0.35)
    return out


def std_clearstage(rng):
    out = _arpeggio((60, 64, 67, 72, 76, 79), 0.09, 0.6)
    chord = silence(1.4)
    for n in (72, 76, 79, 84):
        mix(chord, osc(1.4, note(n) * (1.0 + rng.uniform(-0.002, 0.002)), "saw"), 0.0, 0.15)
    chord = multiply(lowpass(chord, 3800.0), env_adsr(1.4, 0.01, 0.3, 0.6, 0.8))
    mix(out, chord, 0.56)
    mix(out, bell(1.2, note(96), rng, 0.6, 0.4), 0.56, 0.25)
    mix(out, thump(0.3, 120.0, 50.0, 0.1), 0.56, 0.5)
    return reverb(out, 0.8, 0.4, 0.3, tail=0.8)


def std_failstage(rng):
    # A sagging, wah-wah descent.
    out = []
    notes = (67, 66, 65, 64)
    for i, n in enumerate(notes):
        length = 0.3 if i < 3 else 0.9
        bend = (lambda f, last: (lambda t: f * (0.97 if last and t > 0.35 else 1.0) ** (t * 3.0 if last else 1.0)))(
            note(n - 12), i == 3)
        voice = osc(length, bend, "saw")
        voice = lowpass(voice, lambda t: 500.0 + 1400.0 * (0.5 + 0.5 * math.sin(TAU * 2.2 * t - 1.5)), 2.5)
        voice = multiply(voice, env_adsr(length, 0.02, 0.05, 0.8, 0.1 if i < 3 else 0.5))
        mix(out, voice, i * 0.3, 0.6)
    return reverb(out, 0.7, 0.5, 0.25, tail=0.6)


def std_levelup(rng):
    out = _arpeggio((60, 64, 67, 72, 76, 79, 84, 88), 0.06, 0.5, "square", 0.25)
    sparkle = silence(1.2)
    for i in range(10):
        mix(sparkle, bell(0.4, note(rng.choice((96, 100, 103, 108))), rng, 0.4, 0.12), 0.05 * i, 0.12)
    mix(out, sparkle, 0.45)
    chord = silence(1.0)
    for n in (72, 79, 84, 88):
        mix(chord, osc(1.0, note(n), "tri"), 0.0, 0.2)
    mix(out, multiply(chord, env_adsr(1.0, 0.01, 0.2, 0.6, 0.6)), 0.48)
    return reverb(out, 0.8, 0.4, 0.3, tail=0.8)


def std_ingame_goldmedal(rng):
    out = silence(2.0)
    for i, n in enumerate((76, 79, 84, 88)):
        mix(out, bell(1.8, note(n), rng, 0.8, 0.7), 0.07 * i, 0.3)
    shimmer = multiply(highpass(noise(1.6, rng), 6000.0), env_adsr(1.6, 0.3, 0.2, 0.5, 1.0))
    mix(out, shimmer, 0.1, 0.08)
    mix(out, thump(0.3, 130.0, 60.0, 0.08), 0.0, 0.4)
    return reverb(out, 0.85, 0.3, 0.4, tail=1.0)


def std_medal(rng):
    out = bell(1.2, note(79), rng, 0.6, 0.5)
    mix(out, bell(1.2, note(84), rng, 0.6, 0.5), 0.14, 1.0)
    return reverb(scale(out, 0.5), 0.8, 0.4, 0.3, tail=0.6)


def std_ingame_timecount(rng):
    # Looped clock tick, one a second.
    out = silence(1.0)
    tick = burst(0.03, rng, 2200.0, 0.004, "band", 4.0)
    mix(tick, partials(0.06, [1800.0, 2900.0], [0.012, 0.008], [0.6, 0.3], rng), 0.0, 1.0)
    mix(out, tick, 0.0, 1.0, wrap=True)
    return out


def ingame_heartbeat(rng):
    # Lub-dub at 75 beats a minute, looped.
    out = silence(0.8)
    for at, f0, g in ((0.0, 75.0, 1.0), (0.2, 65.0, 0.7)):
        beat = thump(0.25, f0, f0 * 0.55, 0.07)
        beat = lowpass(drive(beat, 2.0), 300.0)
        mix(out, beat, at, g, wrap=True)
    return out


def std_ingame_windbreak(rng):
    # The wind falls still: a gust sweeping down to nothing, and a soft chime.
    gust = bandpass(noise(1.2, rng), (3000.0, 250.0), 1.8)
    out = multiply(gust, env_adsr(1.2, 0.1, 0.2, 0.7, 0.8))
    chime = silence(1.0)
    for i, n in enumerate((84, 91, 96)):
        mix(chime, bell(0.8, note(n), rng, 0.3, 0.3), 0.08 * i, 0.15)
    mix(out, chime, 0.25)
    return reverb(out, 0.8, 0.4, 0.3, tail=0.6)


def _whiz(rng, length, f0, f1, body):
    air = bandpass(noise(length, rng), (f0 * 3.0, f1 * 3.0), 3.0)
    hum = osc(length, (f0, f1), "tri")
    env = env_adsr(length, 0.05, 0.1, 0.8, length * 0.5)
    return multiply([a * 0.8 + h * body for a, h in zip(air, hum)], env)


def std_ingame_flybullet(rng):
    return reverb(_whiz(rng, 1.2, 1200.0, 500.0, 0.15), 0.7, 0.5, 0.2, tail=0.4)


def std_ingame_Lastflybullet(rng):
    # The last bullet in slow motion: a deep rushing whoosh over a sub rumble.
    out = _whiz(rng, 2.0, 420.0, 150.0, 0.35)
    rumble = multiply(lowpass(noise(2.0, rng), 140.0), env_adsr(2.0, 0.3, 0.3, 0.8, 0.9))
    mix(out, scale(rumble, 3.0))
    mix(out, thump(0.6, 80.0, 35.0, 0.25), 0.0, 0.7)
    return reverb(out, 0.85, 0.5, 0.35, tail=0.8)


# --------------------------------------------------------------------------------------------- hits


def std_target_default(rng):
    out = burst(0.05, rng, 2500.0, 0.008)
    mix(out, thump(0.25, 180.0, 70.0, 0.05), 0.0, 0.9)
    mix(out, bandpass(burst(0.2, rng, 800.0, 0.05, "low"), 700.0, 1.0), 0.0, 0.5)
    return out


def std_headshot(rng):
    out = std_target_default(rng)
    mix(out, thump(0.4, 110.0, 40.0, 0.12), 0.0, 0.8)
    ding = bell(1.0, 1568.0, rng, 0.9, 0.4)
    mix(out, ding, 0.03, 0.5)
    return reverb(drive(out, 1.3), 0.8, 0.4, 0.3, tail=0.6)


def std_target_wood(rng):
    out = burst(0.02, rng, 3000.0, 0.004)
    mix(out, partials(0.3, [420.0, 870.0, 1330.0, 2210.0], [0.06, 0.04, 0.025, 0.015], [0.7, 0.4, 0.25, 0.1], rng))
    mix(out, bandpass(burst(0.15, rng, 600.0, 0.03, "low"), 500.0, 1.5), 0.0, 0.7)
    return out


def std_target_metal(rng):
    out = burst(0.02, rng, 4000.0, 0.003)
    freqs = [523.0, 1391.0, 2466.0, 3660.0, 4880.0]
    mix(out, partials(1.4, freqs, [0.6, 0.4, 0.25, 0.15, 0.1], [0.5, 0.35, 0.25, 0.15, 0.08], rng), 0.0, 0.9)
    mix(out, thump(0.1, 240.0, 140.0, 0.025), 0.0, 0.5)
    return reverb(out, 0.7, 0.3, 0.2, tail=0.4)


def std_target_paper(rng):
    out = burst(0.03, rng, 2000.0, 0.006)
    flutter = bandpass(noise(0.18, rng), 3500.0, 0.8)
    am = [0.4 + 0.6 * abs(math.sin(TAU * 38.0 * i / SR)) for i in range(len(flutter))]
    mix(out, multiply(multiply(flutter, am), env_decay(0.18, 0.05)), 0.0, 0.5)
    mix(out, thump(0.08, 260.0, 150.0, 0.015), 0.0, 0.3)
    return out


def std_target_human(rng):
    out = lowpass(burst(0.2, rng, 600.0, 0.05, "low"), 500.0)
    out = scale(out, 2.0)
    mix(out, thump(0.25, 95.0, 55.0, 0.06), 0.0, 0.9)
    mix(out, burst(0.015, rng, 1500.0, 0.003), 0.0, 0.2)
    return drive(out, 1.5)


def std_target_bonus(rng):
    out = std_target_wood(rng)
    out = scale(out, 0.7)
    mix(out, _arpeggio((79, 84, 88, 91, 96), 0.055, 0.45, "tri", 0.2), 0.05, 1.0)
    for i in range(6):
        mix(out, bell(0.4, note(rng.choice((100, 103, 108))), rng, 0.4, 0.12), 0.3 + 0.05 * i, 0.1)
    return reverb(out, 0.8, 0.4, 0.3, tail=0.6)


# --------------------------------------------------------------------------------------------- aiming


def bowready(rng):
    # The bolt locks home: one solid "chk" with a short ring.
    out = burst(0.04, rng, 1800.0, 0.008, "band", 1.2)
    mix(out, thump(0.08, 260.0, 130.0, 0.02), 0.0, 0.8)
    mix(out, clink(rng, 2700.0, 0.25), 0.005, 0.5)
    mix(out, burst(0.02, rng, 3500.0, 0.004), 0.06, 0.4)
    return out


def std_shotready(rng):
    # The scope settles: a short servo whirr and a soft beep.
    whirr = multiply(osc(0.18, (300.0, 900.0), "saw"), env_adsr(0.18, 0.02, 0.05, 0.7, 0.05))
    out = scale(lowpass(whirr, 2500.0), 0.3)
    mix(out, tone(0.15, 1760.0, "sine", 0.05), 0.17, 0.5)
    return out


def bowropeidle(rng):
    # Held breath and a taut rifle: a quiet airy drone, looped while aiming.
    length = 2.4
    air = lowpass(bandpass(noise(length, rng), 500.0, 0.7), 1200.0)
    hum = osc(length, lambda t: 110.0 * (1.0 + 0.004 * math.sin(TAU * 0.5 * t)), "tri")
    swell = [0.75 + 0.25 * math.sin(TAU * t / 2.0) for t in (i / SR for i in range(seconds(length)))]
    out = multiply([a * 0.7 + h * 0.12 for a, h in zip(air, hum)], swell)
    return loopable(out, 0.4)


def voice_man_breath(rng):
    # A breath drawn in through the nose before the shot, then held.
    length = 0.9
    breath = bandpass(noise(length, rng), lambda t: 900.0 + 900.0 * min(1.0, t / 0.6), 1.2)
    breath = [0.6 * a + 0.4 * b for a, b in zip(breath, lowpass(noise(length, rng), 2500.0))]
    env = env_adsr(length, 0.35, 0.2, 0.6, 0.3)
    return multiply(breath, env)


# --------------------------------------------------------------------------------------------- rifles

# From a light small-bore rifle to a heavy anti-materiel one. Each has its own crack, chamber thump, body,
# tail and range echo, plus a detail of its own (a ringing barrel, a muzzle brake, a bolt cycling).
RIFLES = [
    # crack_hz, crack_s, thump (f0, f1, tau), body_hz, tail_s, echo (delay, feedback, count), ring_hz, extra
    dict(crack=5200.0, crack_s=0.008, thump=(260.0, 140.0, 0.03), body=1800.0, tail=0.25, echo=(0.09, 0.25, 2),
         ring=0.0, extra=None, drive=1.2),
    dict(crack=4600.0, crack_s=0.010, thump=(220.0, 110.0, 0.04), body=1500.0, tail=0.35, echo=(0.11, 0.3, 2),
         ring=3100.0, extra=None, drive=1.4),
    dict(crack=4200.0, crack_s=0.012, thump=(190.0, 95.0, 0.05), body=1300.0, tail=0.45, echo=(0.13, 0.3, 3),
         ring=0.0, extra="bolt", drive=1.6),
    dict(crack=3800.0, crack_s=0.013, thump=(170.0, 80.0, 0.06), body=1100.0, tail=0.55, echo=(0.15, 0.35, 3),
         ring=2400.0, extra=None, drive=1.8),
    dict(crack=3400.0, crack_s=0.015, thump=(150.0, 70.0, 0.07), body=950.0, tail=0.65, echo=(0.17, 0.35, 3),
         ring=0.0, extra="brake", drive=2.0),
    dict(crack=3100.0, crack_s=0.016, thump=(140.0, 62.0, 0.08), body=850.0, tail=0.75, echo=(0.19, 0.4, 3),
         ring=1900.0, extra="bolt", drive=2.2),
    dict(crack=2800.0, crack_s=0.018, thump=(125.0, 55.0, 0.10), body=750.0, tail=0.9, echo=(0.21, 0.4, 4),
         ring=0.0, extra=None, drive=2.5),
    dict(crack=2500.0, crack_s=0.020, thump=(110.0, 48.0, 0.12), body=650.0, tail=1.0, echo=(0.23, 0.42, 4),
         ring=1500.0, extra="brake", drive=2.8),
    dict(crack=2200.0, crack_s=0.022, thump=(95.0, 42.0, 0.15), body=550.0, tail=1.15, echo=(0.26, 0.45, 4),
         ring=0.0, extra="bolt", drive=3.0),
    dict(crack=1900.0, crack_s=0.025, thump=(80.0, 34.0, 0.20), body=450.0, tail=1.3, echo=(0.3, 0.5, 5),
         ring=1100.0, extra="brake", drive=3.5),
]


def rifle_shot(index, rng):
    p = RIFLES[index]
    weight = index / (len(RIFLES) - 1)
    length = p["tail"] + 0.2
    out = burst(p["crack_s"] * 4, rng, p["crack"], p["crack_s"])
    f0, f1, tau = p["thump"]
    mix(out, thump(0.6, f0, f1, tau), 0.0, 0.8 + 0.6 * weight)
    body = bandpass(noise(0.3, rng), p["body"], 0.9)
    mix(out, multiply(body, env_decay(0.3, 0.03 + 0.04 * weight)), 0.0, 0.9)
    tail = lowpass(noise(length, rng), (p["body"] * 1.2, 180.0 + 60.0 * (1.0 - weight)))
    mix(out, multiply(tail, env_decay(length, p["tail"] * 0.3, 0.004)), 0.002, 0.6 + 0.4 * weight)
    if p["ring"]:
        mix(out, partials(0.5, [p["ring"], p["ring"] * 1.47], [0.12, 0.08], [0.12, 0.06], rng), 0.0, 1.0)
    if p["extra"] == "brake":
        # A muzzle brake throws the blast sideways: a second, sharper burst right after the first.
        mix(out, burst(0.05, rng, p["crack"] * 0.8, 0.01), 0.012, 0.7)
    out = drive(out, p["drive"])
    delay, feedback, count = p["echo"]
    out = echo(out, delay, feedback, count, 1800.0 - 900.0 * weight)
    if p["extra"] == "bolt":
        # The bolt cycled after the shot.
        bolt = silence(0.25)
        mix(bolt, burst(0.03, rng, 2400.0, 0.006, "band", 1.5), 0.0, 0.25)
        mix(bolt, clink(rng, 2100.0, 0.12), 0.0, 0.12)
        mix(bolt, burst(0.03, rng, 2000.0, 0.006, "band", 1.5), 0.12, 0.3)
        mix(out, bolt, p["tail"] * 0.6 + 0.25, 1.0)
    return reverb(out, 0.75 + 0.1 * weight, 0.5, 0.2 + 0.15 * weight, tail=0.4)


def all_effects():
    """Name → function(rng) for every effect the generator writes."""
    table = {}
    for name in ("sys_button", "sys_back_button", "sys_coin", "sys_find_rival", "sys_gageprogress",
                 "std_use_rifle", "std_use_bullet", "std_use_arm", "std_ingame_pvpresult", "std_ingame_ui_impact",
                 "std_ingame_stagestart", "std_clearstage", "std_failstage", "std_levelup", "std_ingame_goldmedal",
                 "std_medal", "std_ingame_timecount", "ingame_heartbeat", "std_ingame_windbreak",
                 "std_ingame_flybullet", "std_ingame_Lastflybullet", "std_target_default", "std_headshot",
                 "bowready", "std_shotready", "bowropeidle", "std_target_wood", "std_target_metal",
                 "std_target_paper", "std_target_human", "std_target_bonus", "voice_man_breath"):
        table[name] = globals()[name]
    for i in range(len(RIFLES)):
        table["std_rifle_shot_%d" % i] = (lambda k: (lambda rng: rifle_shot(k, rng)))(i)
    return table


# Loops must keep their exact length (no tail trimming, no reverb tail added after the fact).
LOOPED = {"sys_find_rival", "std_ingame_timecount", "ingame_heartbeat", "bowropeidle"}
