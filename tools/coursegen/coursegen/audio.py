"""Speech and sounds: espeak-ng for the voices, lame for MP3, sox for WAV conversion and tones.

Lesson audio is put together here sentence by sentence, so that each sentence's start and end in the
recording are known exactly: every sentence is synthesised on its own, its silence trimmed, and the
pieces joined with short pauses."""

from __future__ import annotations

import array
import subprocess
import tempfile
import wave
from dataclasses import dataclass
from pathlib import Path

RATE = 22050  # espeak-ng's output rate
THRESHOLD = 400  # a sample above this (of 32767) is sound
MARGIN = 0.03  # seconds of the trimmed silence kept around a sentence

# Lesson MP3s: mono, 11 kHz, 16 kbit/s: clear enough for speech at 2 KB a second.
LAME_ARGS = ["--quiet", "-m", "m", "--resample", "11.025", "-b", "16", "--noreplaygain"]


@dataclass
class Voice:
    name: str  # espeak-ng voice with its variant, for example "en-gb+m3"
    speed: int  # words per minute


def run(args: list[str]) -> None:
    subprocess.run(args, check=True, capture_output=True)


def synthesize(text: str, voice: Voice, out: Path) -> None:
    run(["espeak-ng", "-v", voice.name, "-s", str(voice.speed), "-w", str(out), text])


def read_samples(path: Path) -> array.array:
    with wave.open(str(path), "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            raise ValueError(f"{path}: expected {RATE} Hz 16-bit mono")
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
        return samples


def write_samples(path: Path, samples: array.array) -> None:
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def trimmed(samples: array.array) -> array.array:
    """The samples from the first to the last sound, with a short margin of the silence around them."""
    loud = [i for i in range(len(samples)) if abs(samples[i]) > THRESHOLD]
    if not loud:
        raise ValueError("the synthesis is silent")
    margin = int(MARGIN * RATE)
    start = max(0, loud[0] - margin)
    end = min(len(samples), loud[-1] + 1 + margin)
    return samples[start:end]


def normalized(samples: array.array, peak: float = 0.6) -> array.array:
    """The samples scaled so that the loudest one reaches peak (of full scale); quiet sounds such as a
    lone fricative are then as easy to hear as a vowel."""
    top = max(abs(v) for v in samples) or 1
    factor = peak * 32767 / top
    return array.array("h", (int(v * factor) for v in samples))


def speak(text: str, voice: Voice) -> array.array:
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "s.wav"
        synthesize(text, voice, wav)
        return trimmed(read_samples(wav))


@dataclass
class Span:
    start: float
    end: float


def silence(seconds: float) -> array.array:
    return array.array("h", bytes(2 * int(round(seconds * RATE))))


def lesson_recording(pieces: list[array.array], lead: float, gap: float, tail: float
                     ) -> tuple[array.array, list[Span]]:
    """Joins the sentences with pauses; returns the samples and each sentence's span in seconds, the
    start rounded down and the end rounded up to a hundredth, so each span covers its sentence and
    never reaches into the next one."""
    out = silence(lead)
    spans = []
    for i, piece in enumerate(pieces):
        start = len(out) / RATE
        out.extend(piece)
        end = len(out) / RATE
        spans.append(Span(int(start * 100) / 100, -int(-end * 100) / 100))
        out.extend(silence(gap if i + 1 < len(pieces) else tail))
    return out, spans


def encode_mp3(samples: array.array, out: Path) -> None:
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        write_samples(wav, samples)
        run(["lame", *LAME_ARGS, str(wav), str(out)])


def word_wav(samples: array.array, out: Path) -> None:
    """A word recording as the program's word audio: 11025 Hz, 8-bit, mono."""
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        write_samples(wav, silence(0.03) + samples + silence(0.05))
        run(["sox", "-R", str(wav), "-r", "11025", "-b", "8", "-e", "unsigned-integer", "-c", "1", str(out)])


def tone(out: Path, effect: list[str], rate: int = 11025) -> None:
    """A sound effect made by sox from nothing: effect is the sox effect chain (synth, fade, ...)."""
    out.parent.mkdir(parents=True, exist_ok=True)
    run(["sox", "-R", "-n", "-r", str(rate), "-b", "16", "-c", "1", str(out), *effect])


def empty_wav(out: Path, rate: int = 22050) -> None:
    """A wave file with a header and no samples (the recorder opens it to learn the format)."""
    out.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"")
