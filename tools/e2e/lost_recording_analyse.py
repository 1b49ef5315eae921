#!/usr/bin/env python3
"""Reads what lost_recording.sh kept (sound.f32, float32 stereo at 48 kHz, and events.txt) and tells, for
each step of the run, the sound that followed it: when it started after the step, how long it lasted, its
frequency (from zero crossings, over the whole sound and over its first and last 50 ms), its level, the
largest sample-to-sample step near its start and its end against the largest inside it, and any quiet
gap inside it.

usage: lost_recording_analyse.py RUN_FOLDER [--expect STEP=FREQ ...]
  --expect f12_back=660 fails (exit 1) unless one sound follows the step f12_back at 660 Hz (within 3%);
  FREQ 0 fails unless the step is followed by silence.
"""
import array
import sys

RATE = 48000
LOUD = 0.02  # a sample above this is sound; the tones are at half scale
JOIN = int(0.050 * RATE)  # quiet shorter than this inside a sound is a gap of it, not its end
GAP = int(0.001 * RATE)  # quiet of at least this inside a sound is reported
EDGE = int(0.010 * RATE)  # the start and end steps are looked for this near the edges


def load(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        data = f.read()
    data = data[: len(data) - len(data) % 8]
    samples.frombytes(data)
    left = samples[0::2]
    right = samples[1::2]
    return left, right


def sounds(x):
    """The runs of sound as (start, end) frame pairs, quiet shorter than JOIN inside one included."""
    runs = []
    start = None
    last = None
    for i, v in enumerate(x):
        if v > LOUD or v < -LOUD:
            if start is None:
                start = i
            elif i - last > JOIN:
                runs.append((start, last + 1))
                start = i
            last = i
    if start is not None:
        runs.append((start, last + 1))
    return runs


def gaps(x, start, end):
    out = []
    quiet = None
    for i in range(start, end):
        if -LOUD <= x[i] <= LOUD:
            if quiet is None:
                quiet = i
        else:
            if quiet is not None and i - quiet >= GAP:
                out.append((quiet, i))
            quiet = None
    return out


def frequency(x, start, end):
    if end - start < 2:
        return 0.0
    crossings = []
    for i in range(start + 1, end):
        if (x[i - 1] < 0) != (x[i] < 0):
            crossings.append(i)
    if len(crossings) < 3:
        return 0.0
    return (len(crossings) - 1) / 2 / ((crossings[-1] - crossings[0]) / RATE)


def max_step(x, start, end):
    start = max(start, 1)
    end = min(end, len(x))
    best = 0.0
    at = start
    for i in range(start, end):
        d = abs(x[i] - x[i - 1])
        if d > best:
            best, at = d, i
    return best, at


def rms(x, start, end):
    n = max(end - start, 1)
    return (sum(v * v for v in x[start:end]) / n) ** 0.5


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    folder = sys.argv[1]
    expect = {}
    args = sys.argv[2:]
    while args:
        if args[0] == "--expect" and len(args) > 1:
            for pair in args[1].split(","):
                step, freq = pair.split("=")
                expect[step] = float(freq)
            args = args[2:]
        else:
            sys.exit(__doc__)
    left, right = load(folder + "/sound.f32")
    events = []
    with open(folder + "/events.txt") as f:
        for line in f:
            name, wall, written = line.split()
            events.append((name, float(wall), int(written) // 8))
    print(f"{folder}: {len(left) / RATE:.2f} s of sound written, "
          f"{events[-1][1] - events[0][1]:.2f} s of wall time from {events[0][0]} to {events[-1][0]}, "
          f"{(events[-1][2] - events[0][2]) / RATE:.2f} s of sound written meanwhile")
    differ = sum(1 for a, b in zip(left, right) if a != b)
    if differ:
        print(f"  the channels differ at {differ} frames")
    runs = sounds(left)
    faults = []
    for k, (name, wall, at) in enumerate(events):
        until = events[k + 1][2] if k + 1 < len(events) else len(left)
        mine = [r for r in runs if at <= r[0] < until]
        # A sound already going on when the step came, going on past it.
        going = [r for r in runs if r[0] < at < r[1]]
        line = f"  {name:<11} at {at / RATE:7.3f} s:"
        if going:
            s, e = going[0]
            line += f" (a sound from {s / RATE:.3f} s goes on to {e / RATE:.3f} s)"
        if not mine:
            print(line + " silence")
        for s, e in mine:
            tone = frequency(left, s, e)
            head = frequency(left, s, min(e, s + RATE // 20))
            tail = frequency(left, max(s, e - RATE // 20), e)
            inner, _ = max_step(left, s + EDGE, e - EDGE)
            first, first_at = max_step(left, s - EDGE, s + EDGE)
            last, last_at = max_step(left, e - EDGE, e + EDGE)
            print(f"{line} sound {(s - at) / RATE * 1000:.0f} ms after the step, {(e - s) / RATE:.3f} s long, "
                  f"{tone:.1f} Hz (first 50 ms {head:.1f}, last 50 ms {tail:.1f}), rms {rms(left, s, e):.3f}; "
                  f"largest step inside {inner:.4f}, near the start {first:.4f} "
                  f"(at {(first_at - s) / RATE * 1000:+.1f} ms), near the end {last:.4f} "
                  f"(at {(last_at - e) / RATE * 1000:+.1f} ms)")
            line = " " * len(line)
            for gs, ge in gaps(left, s, e):
                print(f"{line}   quiet gap {(ge - gs) / RATE * 1000:.1f} ms at {gs / RATE:.3f} s")
        if name in expect:
            want = expect[name]
            if want == 0 and mine:
                faults.append(f"{name}: sound where silence was expected")
            elif want and (len(mine) != 1 or abs(frequency(left, *mine[0]) - want) > want * 0.03):
                faults.append(f"{name}: not one sound at {want:.0f} Hz")
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
