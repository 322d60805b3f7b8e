#!/usr/bin/env python3
"""Writes the game's two music loops as 16-bit single-channel WAV files beside this script.

A calm one for the world map and a livelier one for the battle: a few bars of melody over a bass
line and soft chords, made here from sine partials, seeded noise and envelopes, so the files are
ours and the same bytes on every run. Each loop is rendered into a ring of exactly its bars'
length: a note whose tail runs past the end sounds on from the start, so the loop point joins
without a jump. Run it again after changing a tune."""
import math
import os
import random
import struct
import wave

RATE = 22050
# The loudest sample of a file; the sound definitions scale the loops to their place in the mix.
PEAK = 0.8


def frequency(note):
    """A note's frequency; notes are MIDI numbers (69 is the A at 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Loop:
    def __init__(self, beats_per_minute, bars, beats_per_bar=4):
        self.beat = RATE * 60 // beats_per_minute
        assert self.beat * beats_per_minute == RATE * 60, "a beat is a whole number of samples"
        self.samples = [0.0] * (self.beat * beats_per_bar * bars)

    def add(self, start_beat, values):
        start = int(round(start_beat * self.beat))
        size = len(self.samples)
        for i, value in enumerate(values):
            self.samples[(start + i) % size] += value

    def note(self, start_beat, note, beats, volume, partials=(1.0,), attack=0.01, decay=None):
        """A tone held for its beats and released softly; with a decay it fades from its start
        (a plucked string), else it holds (a pad)."""
        self.add(start_beat, tone(frequency(note), beats * self.beat / RATE, volume, partials, attack, decay))

    def hit(self, start_beat, length, volume, seed, pitch=None):
        """A drum: seeded noise, or with a pitch a thump bending down to half of it."""
        self.add(start_beat, drum(length, volume, seed, pitch))

    def write(self, name):
        loudest = max(abs(s) for s in self.samples)
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".wav")
        with wave.open(path, "wb") as file:
            file.setnchannels(1)
            file.setsampwidth(2)
            file.setframerate(RATE)
            file.writeframes(b"".join(struct.pack("<h", int(round(s / loudest * PEAK * 32767)))
                                      for s in self.samples))


def tone(hertz, held, volume, partials, attack, decay):
    release = 0.12
    out = []
    total = sum(partials)
    for i in range(int((held + release) * RATE)):
        t = i / RATE
        level = min(1.0, t / attack)
        if decay is not None:
            level *= math.exp(-t / decay)
        if t > held:
            level *= max(0.0, 1.0 - (t - held) / release)
        value = sum(w * math.sin(2 * math.pi * hertz * (n + 1) * t) for n, w in enumerate(partials))
        out.append(volume * level * value / total)
    return out


def drum(length, volume, seed, pitch):
    generator = random.Random(seed)
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        level = min(1.0, t / 0.002) * (1.0 - t / length) ** 2
        if pitch is None:
            out.append(volume * level * (generator.random() * 2 - 1))
        else:
            phase += 2 * math.pi * pitch * (1.0 - 0.5 * t / length) / RATE
            out.append(volume * level * math.sin(phase))
    return out


SOFT = (1.0, 0.3, 0.1)
PLUCK = (1.0, 0.5, 0.25, 0.12)
REED = (1.0, 0.0, 0.33, 0.0, 0.2)


def map_theme():
    """The world map: 84 beats a minute, four bars of A minor, F, C and G, a plucked melody over
    slow chords and a walking bass."""
    loop = Loop(84, 4)
    chords = [(57, 60, 64), (53, 57, 60), (48, 55, 60), (55, 59, 62)]
    melody = [[(0, 76, 1), (1, 72, 0.5), (1.5, 74, 0.5), (2, 76, 1.5), (3.5, 79, 0.5)],
              [(0, 77, 1), (1, 76, 0.5), (1.5, 74, 0.5), (2, 72, 2)],
              [(0, 72, 0.5), (0.5, 74, 0.5), (1, 76, 1), (2, 79, 1), (3, 76, 1)],
              [(0, 74, 1.5), (1.5, 71, 0.5), (2, 74, 1), (3, 71, 1)]]
    for bar, chord in enumerate(chords):
        start = bar * 4
        for note in chord:
            loop.note(start, note, 3.8, 0.12, SOFT, attack=0.35)
        root = chord[0] - 12
        for beat, step in ((0, 0), (2, 7), (3, 12)):
            loop.note(start + beat, root + step, 0.9 if beat else 1.8, 0.35, SOFT, attack=0.02, decay=0.9)
        for beat, note, beats in melody[bar]:
            loop.note(start + beat, note, beats, 0.3, PLUCK, attack=0.008, decay=0.5)
    loop.write("MapTheme")


def battle_theme():
    """The battle: 140 beats a minute, eight bars of D minor, B flat, C and A, eighth-note bass,
    a reed lead and a light beat of kick, snare and hats."""
    loop = Loop(140, 8)
    roots = [50, 46, 48, 45]
    chords = [(62, 65, 69), (58, 62, 65), (60, 64, 67), (57, 61, 64)]
    phrases = [[(0, 74, 1), (1, 72, 0.5), (1.5, 74, 0.5), (2, 77, 1), (3, 76, 1)],
               [(0, 74, 1.5), (1.5, 70, 0.5), (2, 72, 1), (3, 74, 1)],
               [(0, 76, 0.5), (0.5, 77, 0.5), (1, 79, 1), (2, 76, 1), (3, 72, 1)],
               [(0, 73, 2), (2, 76, 1), (3, 69, 1)],
               [(0, 81, 1), (1, 79, 0.5), (1.5, 77, 0.5), (2, 76, 1), (3, 74, 1)],
               [(0, 77, 1), (1, 74, 1), (2, 70, 1), (3, 74, 1)],
               [(0, 72, 0.5), (0.5, 74, 0.5), (1, 76, 0.5), (1.5, 79, 0.5), (2, 76, 2)],
               [(0, 73, 1), (1, 76, 1), (2, 79, 1), (3, 73, 1)]]
    for bar in range(8):
        start = bar * 4
        harmony = bar // 2
        root = roots[harmony] - 12
        for eighth in range(8):
            step = 12 if eighth % 4 == 2 else 0
            loop.note(start + eighth / 2, root + step, 0.4, 0.4, PLUCK, attack=0.005, decay=0.18)
        for note in chords[harmony]:
            loop.note(start, note, 3.6, 0.06, SOFT, attack=0.2)
        for beat, note, beats in phrases[bar]:
            loop.note(start + beat, note, beats * 0.9, 0.22, REED, attack=0.015, decay=0.7)
        for beat in range(4):
            if beat % 2 == 0:
                loop.hit(start + beat, 0.16, 0.55, 0, pitch=110)
            else:
                loop.hit(start + beat, 0.12, 0.22, 10 + bar * 4 + beat)
            loop.hit(start + beat + 0.5, 0.04, 0.08, 100 + bar * 4 + beat)
    loop.write("BattleTheme")


map_theme()
battle_theme()
