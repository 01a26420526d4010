#!/usr/bin/env python3
"""Checks a recording of the game's sound output (OpenAL Soft's wave file:
WAVE_FORMAT_EXTENSIBLE, 32-bit float stereo at 44.1 kHz) against the event
trace of the same run, whose "sound" events carry the output clock.

  check_recording.py WAV TRACE          the run was heard: every voice the
        trace names is in the recording, and a hit that came after a quiet
        spell is louder than the spell before it
  check_recording.py WAV TRACE --muted  the run was silent throughout
"""
import array
import json
import math
import struct
import sys

RATE = 44100
QUIET_BEFORE = 0.3  # seconds with no voice sounding before the hit looked at


def fail(message):
    print(f"check_recording: {message}", file=sys.stderr)
    sys.exit(1)


def read_wave(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        fail(f"{path} is not a WAV file")
    fmt, samples, at = None, None, 12
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", data[at + 8:at + 24])
        elif chunk == b"data":
            body = data[at + 8:at + 8 + size]
            samples = array.array("f")
            samples.frombytes(body[:len(body) // 8 * 8])
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        fail(f"{path} has no fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if (tag, channels, rate, bits) != (0xFFFE, 2, RATE, 32):
        fail(f"{path} is tag {tag}, {channels} channels, {rate} Hz, {bits} bits")
    return samples


def rms(samples, start, end):
    a, b = max(0, int(start * RATE)) * 2, max(0, int(end * RATE)) * 2
    window = samples[a:b]
    return math.sqrt(sum(v * v for v in window) / len(window)) if window else 0.0


def sounds_in(trace):
    events = [json.loads(line) for line in open(trace)]
    if not any(e["ev"] == "result" for e in events):
        fail("the trace shows no match played to its result screen")
    return [e for e in events if e["ev"] == "sound"]


def check_muted(samples, sounds):
    loudest = max((abs(v) for v in samples), default=0.0)
    print(f"check_recording: muted run, {len(samples) / 2 / RATE:.1f} s recorded, peak {loudest:.2e}, "
          f"{len(sounds)} voices in the trace")
    if sounds:
        fail(f"muted, the game still started {len(sounds)} voices")
    if loudest > 1e-6:
        fail(f"muted, the recording peaks at {loudest}")


def isolated_hit(sounds):
    for i, hit in enumerate(sounds):
        if hit["name"] not in ("Hit", "PlayerHit"):
            continue
        start = hit["clock"]
        if start < QUIET_BEFORE + 0.05:
            continue
        if all(e["clock"] + e["seconds"] < start - QUIET_BEFORE or e["clock"] >= start for e in sounds[:i]):
            return hit
    return None


def check_heard(samples, sounds):
    loudest = max((abs(v) for v in samples), default=0.0)
    length = len(samples) / 2 / RATE
    print(f"check_recording: {length:.1f} s recorded, peak {loudest:.3f}, {len(sounds)} voices in the trace")
    if loudest < 0.01:
        fail("the recording is silent")
    missing = [e for e in sounds if rms(samples, e["clock"], e["clock"] + min(0.05, e["seconds"])) < 1e-4]
    if missing:
        fail(f"{len(missing)} voices of the trace are not in the recording, the first "
             f"{missing[0]['name']} at {missing[0]['clock']:.3f} s")
    hit = isolated_hit(sounds)
    if hit is None:
        fail("no hit came after a quiet spell, so there is nothing to compare")
    before = rms(samples, hit["clock"] - QUIET_BEFORE, hit["clock"] - 0.02)
    during = rms(samples, hit["clock"], hit["clock"] + 0.1)
    print(f"check_recording: {hit['name']} at {hit['clock']:.3f} s: rms {during:.4f} after, {before:.6f} before")
    if during < 0.002 or during < 10 * before:
        fail("the hit is not louder than the quiet before it")


def main():
    samples = read_wave(sys.argv[1])
    sounds = sounds_in(sys.argv[2])
    if "--muted" in sys.argv[3:]:
        check_muted(samples, sounds)
    else:
        check_heard(samples, sounds)


main()
