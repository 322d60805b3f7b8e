#!/usr/bin/env python3
"""Writes the battle's short sounds as 16-bit single-channel WAV files beside this script.

Every sound is made here from sine tones, noise and envelopes, so the files are ours and the same
bytes on every run (the noise has a fixed seed). Run it again after changing a sound."""
import math
import os
import random
import struct
import wave

RATE = 44100


def envelope(t, length, attack=0.004, release=None):
    release = release if release is not None else length * 0.6
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(frequency_at, length, volume=0.6, attack=0.004, release=None, harmonics=(1.0,)):
    samples = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        phase += 2 * math.pi * frequency_at(t) / RATE
        value = sum(weight * math.sin(phase * (n + 1)) for n, weight in enumerate(harmonics))
        samples.append(volume * envelope(t, length, attack, release) * value / sum(harmonics))
    return samples


def noise(length, volume, seed, release=None):
    generator = random.Random(seed)
    return [volume * envelope(i / RATE, length, 0.001, release) * (generator.random() * 2 - 1)
            for i in range(int(length * RATE))]


def mix(*parts):
    length = max(len(part) for part in parts)
    return [sum(part[i] for part in parts if i < len(part)) for i in range(length)]


def sequence(*notes):
    out = []
    for part in notes:
        out.extend(part)
    return out


def write(name, samples):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".wav")
    with wave.open(path, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


# A tap: a short thump with a click on top.
write("TapHit", mix(tone(lambda t: 180 - 600 * t, 0.08, 0.7), noise(0.02, 0.35, 1)))
# An enemy hit: a wet squelch bending down.
write("EnemyHit", mix(tone(lambda t: 420 - 1800 * t, 0.12, 0.55, harmonics=(1.0, 0.4)), noise(0.05, 0.2, 2)))
# An enemy falls: a pop sliding down.
write("EnemyDeath", mix(tone(lambda t: 600 - 1400 * t, 0.26, 0.6, harmonics=(1.0, 0.3)), noise(0.03, 0.3, 3)))
# Coins collected: two bright bell notes.
write("CoinCollect", sequence(tone(lambda t: 1319, 0.07, 0.45, harmonics=(1.0, 0.5, 0.25)),
                              tone(lambda t: 1976, 0.16, 0.45, harmonics=(1.0, 0.5, 0.25))))
# The boss arrives: a low horn rising, with a drum under it.
write("BossArrive", mix(tone(lambda t: 110 + 60 * t, 0.7, 0.55, attack=0.05, release=0.25, harmonics=(1.0, 0.6, 0.3)),
                        tone(lambda t: 70 - 30 * t, 0.3, 0.6)))
# The boss is defeated: a rising major arpeggio.
write("BossDefeat", sequence(*(tone(lambda t, f=f: f, 0.12 if f != 1047 else 0.4, 0.5, harmonics=(1.0, 0.4, 0.2))
                               for f in (523, 659, 784, 1047))))
# The boss's time is up: three tones falling.
write("BossTimeUp", sequence(*(tone(lambda t, f=f: f, 0.18, 0.5, harmonics=(1.0, 0.5)) for f in (440, 370, 294))))
# A crab's shell is hit: a hard clack, a high knock over a short crack.
write("ShellClack", mix(tone(lambda t: 1250 - 3000 * t, 0.09, 0.5, harmonics=(1.0, 0.6, 0.3)), noise(0.03, 0.3, 5)))
# A button: a dry tick.
write("Button", mix(tone(lambda t: 900, 0.04, 0.4, release=0.03), noise(0.01, 0.15, 4)))
# A new item bought: a bright rising sweep with a sparkle.
write("ItemBought", mix(tone(lambda t: 500 + 1600 * t, 0.3, 0.45, harmonics=(1.0, 0.5, 0.25)), noise(0.02, 0.15, 6)))
# An item upgraded: two quick rising notes.
write("ItemUpgrade", sequence(tone(lambda t: 784, 0.06, 0.45, harmonics=(1.0, 0.4)),
                              tone(lambda t: 1175, 0.12, 0.45, harmonics=(1.0, 0.4))))
