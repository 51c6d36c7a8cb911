#!/usr/bin/env python3
"""Makes the download finish sound: a short two-note chime of decaying sine
partials, 44.1 kHz, 16-bit mono, under a second. Standard library only.

    make_chime.py OUTPUT.wav
"""
import math
import os
import struct
import sys
import wave

RATE = 44100
LENGTH_SECONDS = 0.9
# (start in seconds, fundamental in Hz): a rising major sixth, E6 then C#7.
NOTES = [(0.0, 1318.5), (0.14, 2217.5)]
# Bell-like partials: (frequency ratio, amplitude, decay per second).
PARTIALS = [(1.0, 1.0, 5.5), (2.0, 0.35, 8.0), (3.01, 0.12, 11.0), (4.2, 0.05, 15.0)]
ATTACK_SECONDS = 0.004
PEAK = 0.45


def sample(t):
    value = 0.0
    for start, base in NOTES:
        local = t - start
        if local < 0:
            continue
        attack = min(1.0, local / ATTACK_SECONDS)
        for ratio, amplitude, decay in PARTIALS:
            value += (attack * amplitude * math.exp(-decay * local) *
                      math.sin(2 * math.pi * base * ratio * local))
    # The tail fades to silence so that the last sample does not click.
    fade = min(1.0, (LENGTH_SECONDS - t) / 0.05)
    return value * fade


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    count = int(RATE * LENGTH_SECONDS)
    values = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in values)
    frames = b"".join(struct.pack("<h", round(v * scale * 32767)) for v in values)
    folder = os.path.dirname(argv[1])
    if folder:
        os.makedirs(folder, exist_ok=True)
    with wave.open(argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
