"""Small sound-synthesis kit for the game's effects and music: plain Python, mono float buffers.

Every generator takes its randomness from a random.Random it is given, so the output is the same on
every run.
"""

import math
import struct
import wave

SR = 22050
TAU = 2.0 * math.pi


def seconds(n):
    return int(round(n * SR))


def silence(length):
    return [0.0] * seconds(length)


def mix(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst starting at `at` seconds; grows dst, or wraps around it for seamless loops."""
    start = seconds(at)
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(start + i) % n] += v * gain
        return dst
    end = start + len(src)
    if end > n:
        dst.extend([0.0] * (end - n))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def scale(buf, gain):
    return [v * gain for v in buf]


def multiply(buf, env):
    return [a * b for a, b in zip(buf, env)]


# ------------------------------------------------------------------------------------------- envelopes


def env_decay(length, tau, attack=0.002):
    """Fast attack, exponential decay with time constant tau (seconds)."""
    n = seconds(length)
    a = max(1, seconds(attack))
    out = []
    for i in range(n):
        t = i / SR
        level = math.exp(-t / tau)
        if i < a:
            level *= i / a
        out.append(level)
    return fade_edges(out, 0.0, 0.012)  # a decay cut short must not click


def env_adsr(length, attack, decay, sustain, release):
    n = seconds(length)
    a, d, r = seconds(attack), seconds(decay), seconds(release)
    out = []
    for i in range(n):
        if i < a:
            level = i / max(1, a)
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            level = sustain
        if i > n - r:
            level *= max(0.0, (n - i) / max(1, r))
        out.append(level)
    return out


def fade_edges(buf, fade_in=0.002, fade_out=0.01):
    n = len(buf)
    fi, fo = seconds(fade_in), seconds(fade_out)
    for i in range(min(fi, n)):
        buf[i] *= i / fi
    for i in range(min(fo, n)):
        buf[n - 1 - i] *= i / fo
    return buf


# ------------------------------------------------------------------------------------------- sources


def _freq_at(freq, t, length):
    if callable(freq):
        return freq(t)
    if isinstance(freq, tuple):  # exponential glide (start, end)
        f0, f1 = freq
        return f0 * (f1 / f0) ** min(1.0, t / max(1e-9, length))
    return freq


def osc(length, freq, shape="sine", phase=0.0):
    """An oscillator; freq is a number, a (start, end) glide or a function of time."""
    n = seconds(length)
    out = []
    p = phase
    for i in range(n):
        t = i / SR
        f = _freq_at(freq, t, length)
        dt = f / SR
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "tri":
            v = 4.0 * abs(p - math.floor(p + 0.5)) - 1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0
            v -= _polyblep(p, dt)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
            v += _polyblep(p, dt)
            v -= _polyblep((p + 0.5) % 1.0, dt)
        else:
            raise ValueError(shape)
        out.append(v)
        p += dt
        p -= math.floor(p)
    return out


def _polyblep(t, dt):
    if dt <= 0.0:
        return 0.0
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def noise(length, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(length))]


def fm(length, carrier, ratio, index, rng=None):
    """Two-operator FM; index is a number or a function of time (for bells and electric pianos)."""
    n = seconds(length)
    out = []
    pc = pm = 0.0
    for i in range(n):
        t = i / SR
        f = _freq_at(carrier, t, length)
        idx = index(t) if callable(index) else index
        out.append(math.sin(TAU * pc + idx * math.sin(TAU * pm)))
        pc += f / SR
        pm += f * ratio / SR
        pc -= math.floor(pc)
        pm -= math.floor(pm)
    return out


def partials(length, freqs, decays, gains, rng=None):
    """A struck object: inharmonic sine partials, each with its own decay."""
    n = seconds(length)
    out = [0.0] * n
    for f, tau, g in zip(freqs, decays, gains):
        if f >= SR / 2:
            continue
        phase = rng.random() if rng else 0.0
        w = TAU * f / SR
        k = math.exp(-1.0 / (tau * SR))
        level = g
        for i in range(n):
            out[i] += level * math.sin(w * i + TAU * phase)
            level *= k
    return fade_edges(out, 0.0, 0.012)


# ------------------------------------------------------------------------------------------- filters


def svf(buf, cutoff, q=0.707, mode="low"):
    """Zero-delay state-variable filter; cutoff is a number, a (start, end) glide or a function of time."""
    length = len(buf) / SR
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = []
    a1 = a2 = a3 = 0.0
    for i, v0 in enumerate(buf):
        if i % 16 == 0:
            fc = _freq_at(cutoff, i / SR, length)
            fc = min(max(fc, 10.0), SR * 0.49)
            g = math.tan(math.pi * fc / SR)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out.append(v2)
        elif mode == "band":
            out.append(v1 * k)  # unity gain at the centre
        elif mode == "high":
            out.append(v0 - k * v1 - v2)
        else:
            raise ValueError(mode)
    return out


def lowpass(buf, cutoff, q=0.707):
    return svf(buf, cutoff, q, "low")


def highpass(buf, cutoff, q=0.707):
    return svf(buf, cutoff, q, "high")


def bandpass(buf, cutoff, q=2.0):
    return svf(buf, cutoff, q, "band")


def drive(buf, amount):
    """Soft saturation; amount 1 is gentle, 4 is gritty."""
    norm = math.tanh(amount)
    return [math.tanh(v * amount) / norm for v in buf]


def echo(buf, delay, feedback, count, damp=3000.0):
    out = list(buf) + [0.0] * seconds(delay * count)
    tap = list(buf)
    for c in range(1, count + 1):
        tap = lowpass(tap, damp)
        mix(out, tap, delay * c, feedback ** c)
    return out


def reverb(buf, room=0.8, damp=0.4, wet=0.3, tail=1.0, loop=False):
    """A small Schroeder reverb (four combs, two all-passes). With loop the buffer is treated as
    circular, so a seamless loop stays seamless."""
    n = len(buf)
    if loop:
        src = buf + buf
    else:
        src = buf + [0.0] * seconds(tail)
    combs = [1116, 1188, 1277, 1356]
    allpasses = [556, 441]
    ratio = SR / 44100.0
    wet_sum = [0.0] * len(src)
    for length in combs:
        d = max(1, int(length * ratio))
        line = [0.0] * d
        idx = 0
        store = 0.0
        for i, v in enumerate(src):
            y = line[idx]
            store = y * (1.0 - damp) + store * damp
            line[idx] = v + store * room
            idx += 1
            if idx == d:
                idx = 0
            wet_sum[i] += y
    for length in allpasses:
        d = max(1, int(length * ratio))
        line = [0.0] * d
        idx = 0
        for i, v in enumerate(wet_sum):
            y = line[idx]
            line[idx] = v + y * 0.5
            wet_sum[i] = y - v
            idx += 1
            if idx == d:
                idx = 0
    g = wet * 0.25
    if loop:
        return [buf[i] + wet_sum[n + i] * g for i in range(n)]
    return [v + w * g for v, w in zip(src, wet_sum)]


# ------------------------------------------------------------------------------------------- output


def trim_tail(buf, threshold=0.0008):
    """Drops the silent end (after normalising the level is what counts)."""
    peak = max((abs(v) for v in buf), default=0.0)
    if peak == 0.0:
        return buf
    limit = threshold * peak
    end = len(buf)
    while end > 1 and abs(buf[end - 1]) < limit:
        end -= 1
    return fade_edges(buf[: end + seconds(0.005)], 0.0, 0.004)


def normalize(buf, peak=0.89):
    top = max((abs(v) for v in buf), default=0.0)
    if top == 0.0:
        return buf
    g = peak / top
    return [v * g for v in buf]


def write_wav(path, buf, rate=SR):
    frames = bytearray()
    for v in buf:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += struct.pack("<h", s)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))
