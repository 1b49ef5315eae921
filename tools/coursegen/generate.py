#!/usr/bin/env python3
"""Generates data/, the sample program folder of Tavrimo, from the course source in course/.

    tools/coursegen/generate.py --tool build-coursegen/bin/tavrimo-datafile [--out data]

Needs espeak-ng, lame, sox and ImageMagick (tools/coursegen/install-deps) and the tool
tavrimo-datafile (tools/coursegen/datafile.cpp), through which every data file is written the way the
program writes it. tools/coursegen/regenerate builds the tool and runs this script.

The output is built in a temporary folder and then replaces the output folder whole.
"""

from __future__ import annotations

import argparse
import array
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True  # keep the source folder free of caches

from coursegen import art, audio  # noqa: E402
from coursegen.course import (Book, CourseError, Entry, Lesson, Lookup, check_book, read_book,  # noqa: E402
                              read_dictionary, read_settings, read_tips, words_of)
from coursegen.phonetics import Notation, phonetic_of  # noqa: E402

COURSE = HERE / "course"
DEFAULT_USER = "默认用户"

# Voices: a narrator per voice and one variant per speaker of the dialogues.
BRITISH = {"": "en-gb+m3", "Tom": "en-gb+m3", "Anna": "en-gb+f2", "Baker": "en-gb+m1", "Lily": "en-gb+f4",
           "Mike": "en-gb+m7", "Mum": "en-gb+f3"}
AMERICAN = {"": "en-us+f3", "Tom": "en-us+m2", "Anna": "en-us+f5", "Baker": "en-us+m4", "Lily": "en-us+f1",
            "Mike": "en-us+m6", "Mum": "en-us+f3"}
SPEED = {1: 140, 2: 150, 3: 158, 4: 165}  # words per minute, rising with the books
LEAD, GAP, TAIL = 0.6, 0.8, 0.8  # seconds of silence before, between and after the sentences
# A time mark stands this far before the sentence's first sound and after its last one, so that the
# sentence is heard whole even by a decoder that handles the MP3's start delay differently.
MARK_BEFORE, MARK_AFTER = 0.15, 0.2

# The phonetic chart's recordings: file name -> espeak-ng phoneme input.
PHONEMES = {
    "p": "p@", "t": "t@", "k": "k@", "f": "fff", "si": "TTT", "s": "sss", "ss": "SSS", "h": "h@",
    "tss": "tS@", "ts": "ts@", "tr": "tr@",
    "b": "b@", "d": "d@", "g": "g@", "v": "vvv", "qq": "DDD", "z": "zzz", "n3": "ZZZ", "r": "r@",
    "d3": "dZ@", "dz": "dz@", "dr": "dr@",
    "j": "j@", "w": "w@", "m": "mmm", "n": "nnn", "ng": "NNN", "l": "lll",
    "i-sound2": "i:", "er-sound": "3:", "a-sound2": "A:", "o-sound2": "O:", "u-sound2": "u:",
    "i-sound": "I", "e-sound": "e", "an-sound": "a", "^-sound": "V", "o-sound": "0", "u-sound": "U",
    "ei": "eI", "ai": "aI", "oi": "OI", "eu": "@U", "ao": "aU", "ir": "i@", "er": "e@", "uer": "U@",
}

# Sound effects: design path -> sox effect chain.
EFFECTS = {
    "soundeffect/Type.wav": ["synth", "0.025", "brownnoise", "fade", "0", "0.025", "0.02", "gain", "-6"],
    "soundeffect/wrong.wav": ["synth", "0.12", "square", "220", ":", "synth", "0.18", "square", "165",
                              "fade", "0", "0", "0.05", "gain", "-14"],
    "soundeffect/SenDone.wav": ["synth", "0.12", "sine", "523", ":", "synth", "0.12", "sine", "659", ":",
                                "synth", "0.25", "sine", "784", "fade", "0", "0", "0.12", "gain", "-6"],
    "soundeffect/Sen100.wav": ["synth", "0.1", "sine", "523", ":", "synth", "0.1", "sine", "659", ":",
                               "synth", "0.1", "sine", "784", ":", "synth", "0.4", "sine", "1047",
                               "fade", "0", "0", "0.2", "gain", "-6"],
    "soundeffect/moudown.wav": ["synth", "0.04", "pluck", "600", "fade", "0", "0.04", "0.03", "gain", "-8"],
    "soundeffect/mouup.wav": ["synth", "0.035", "pluck", "900", "fade", "0", "0.035", "0.03", "gain", "-10"],
    "soundeffect/readmoudown.wav": ["synth", "0.07", "pluck", "440", "fade", "0", "0.07", "0.05",
                                    "gain", "-6"],
    "soundeffect/wordright.wav": ["synth", "0.18", "sine", "880", "fade", "0", "0.18", "0.14", "gain", "-6"],
    "soundeffect/wordwrong.wav": ["synth", "0.16", "triangle", "196", "fade", "0", "0.16", "0.1",
                                  "gain", "-4"],
    "windows/media/type.wav": ["synth", "0.02", "whitenoise", "highpass", "2000", "fade", "0", "0.02",
                               "0.015", "gain", "-8"],
    "windows/media/wright.wav": ["synth", "0.12", "sine", "660", ":", "synth", "0.2", "sine", "990",
                                 "fade", "0", "0", "0.12", "gain", "-6"],
}

# Window skins (pixels = design twips / 15) as skin/<name>.png, with the panels that group each window's
# controls (x0, y0, x1, y1, style; see art.PANEL_STYLES), and panel backgrounds as skin/<name>.png.
WINDOWS = {"Form1": (800, 600), "Form6": (800, 600), "Form7": (800, 600), "Form8": (799, 599),
           "Form11": (800, 600), "Form12": (800, 600), "Form13": (799, 599), "Form4": (401, 245),
           "Form9": (356, 222), "Form10": (334, 222)}
# The sentence window and the exercise windows lay their sentence on a white sheet that takes in their
# white margin strip: their word labels are white (the sentence window's hidden words light-grey boxes on
# it). Both group their counters on a card; the drill shows the word's white texts on a dark panel and its
# sentence (white word labels) and white copy box on a white sheet.
COUNTER_CARD = (534, 358, 684, 482, "card")
WINDOW_PANELS = {
    "Form7": [(76, 84, 724, 550, "card")],
    "Form11": [(70, 96, 728, 550, "card")],
    "Form1": [(90, 150, 690, 310, "sheet"), COUNTER_CARD],
    "Form8": [(85, 150, 690, 310, "sheet"), COUNTER_CARD],
    "Form13": [(85, 150, 690, 310, "sheet"), COUNTER_CARD],
    "Form12": [(92, 144, 684, 276, "dark"), (84, 330, 692, 498, "sheet")],
}
# Title bands that end higher than the house band, at row 29, above what the window shows 32 pixels
# down: the usage-tips window's counter row, the version label of the main, lesson-choice and review
# windows.
TITLE_BANDS = {"Form10": 28, "Form6": 28, "Form7": 28, "Form11": 28}
# The full-text and translation windows: a skin and the frame pieces of a maximised window.
PAGE_WINDOWS = {"Form2": (800, 600), "Form15": (800, 600)}
PANELS = {"Form6.Picture2": (222, 238), "Form1.Picture8": (521, 350), "Form1.Picture5": (356, 222),
          "Form13.Picture3": (406, 270), "Form13.Picture1": (384, 182), "Form2.Picture5": (155, 134)}


class Output:
    """The folder being built and the text files waiting to be written by tavrimo-datafile."""

    def __init__(self, root: Path, stage: Path):
        self.root = root
        self.stage = stage
        self.manifest: list[str] = []

    def path(self, rel: str) -> Path:
        p = self.root / rel
        p.parent.mkdir(parents=True, exist_ok=True)
        return p

    def text(self, rel: str, content: str) -> None:
        """A data file that the program reads through its text holder."""
        source = self.stage / f"{len(self.manifest):04d}.txt"
        source.write_bytes(content.encode("utf-8"))
        self.manifest.append(f"text\t{source}\t{self.root / rel}")

    def ini(self, rel: str, rows: list[tuple[str, str, str]]) -> None:
        source = self.stage / f"{len(self.manifest):04d}.tsv"
        source.write_text("".join(f"{s}\t{k}\t{v}\n" for s, k, v in rows), encoding="utf-8")
        self.manifest.append(f"ini\t{source}\t{self.root / rel}")

    def write_all(self, tool: str) -> None:
        manifest = self.stage / "manifest.tsv"
        manifest.write_text("\n".join(self.manifest) + "\n", encoding="utf-8")
        subprocess.run([tool, "batch", str(manifest)], check=True)


def separator_list(items: list[str], sep: str) -> str:
    return sep + "".join(item + sep for item in items)


def time_text(seconds: float) -> str:
    """Seconds in the shortest plain decimal form, as the program writes a time back."""
    return f"{seconds:.2f}".rstrip("0").rstrip(".") or "0"


# --- Course checks -----------------------------------------------------------------------------------

def check_lookup(books: list[Book], entries: list[Entry], report: list[str]) -> None:
    lookup = Lookup([e.headword for e in entries])
    missing = set()
    reduced: dict[str, str] = {}
    used = set()
    for book in books:
        for lesson in book.lessons:
            for s in lesson.sentences:
                for w in words_of(s.english):
                    found = lookup.find(w)
                    if found is None:
                        missing.add(w)
                    else:
                        used.add(found)
                        if found.lower() != w.lower():
                            reduced[w] = found
    if missing:
        raise CourseError("words the dictionary does not find: " + " ".join(sorted(missing)))
    report.append("Words found under a base form:")
    report += [f"  {w} -> {h}" for w, h in sorted(reduced.items(), key=lambda x: x[0].lower())]
    unused = [e.headword for e in entries if not e.is_phrase and e.headword not in used]
    report.append("Headwords no lesson word finds: " + (" ".join(unused) or "none"))
    lesson_text = " ".join(s.english.lower() for b in books for l in b.lessons for s in l.sentences)
    for e in entries:
        if e.in_phrase_list and e.headword.lower() not in lesson_text:
            raise CourseError(f"the phrase-list phrase {e.headword!r} stands in no lesson")


# --- Lesson audio and texts --------------------------------------------------------------------------

def decoder_delay(tool: str, work: Path) -> float:
    """How much later a sound is heard in the MP3, as the program decodes it, than in the samples that
    were encoded (encoder and decoder delay); measured on a test file."""
    samples = audio.silence(1.0)
    samples.extend(array.array("h", [12000 if (i // 20) % 2 else -12000 for i in range(4410)]))
    samples.extend(audio.silence(1.0))
    probe = work / "probe.mp3"
    audio.encode_mp3(samples, probe)
    out = subprocess.run([tool, "audio-onset", str(probe)], check=True, capture_output=True, text=True).stdout
    onset = float(out.split()[0])
    if onset < 0:
        raise RuntimeError("the decoder heard nothing in the test file")
    return onset - 1.0


def lesson_audio(lesson: Lesson, voices: dict[str, str], rel: str, out: Output, delay: float,
                 pool: ThreadPoolExecutor) -> list[tuple[float, float]]:
    speed = SPEED[lesson.book]
    jobs = [pool.submit(audio.speak, s.spoken, audio.Voice(voices.get(s.speaker, voices[""]), speed))
            for s in lesson.sentences]
    pieces = [j.result() for j in jobs]
    samples, spans = audio.lesson_recording(pieces, LEAD, GAP, TAIL)
    audio.encode_mp3(samples, out.path(rel))
    length = len(samples) / audio.RATE
    marks = []
    for span in spans:
        start = max(0.0, span.start + delay - MARK_BEFORE)
        end = min(length, span.end + delay + MARK_AFTER)
        marks.append((int(start * 100) / 100, int(end * 100) / 100))
    for (s0, e0), (s1, _) in zip(marks, marks[1:]):
        if e0 > s1:
            raise RuntimeError(f"{rel}: sentence marks overlap")
    return marks


def lesson_text(lesson: Lesson, british: list[tuple[float, float]], american: list[tuple[float, float]]) -> str:
    records = []
    for s, (uk0, uk1), (us0, us1) in zip(lesson.sentences, british, american):
        note = " " + s.note if s.note else " "
        fields = [s.english, s.chinese, "000", note, time_text(uk0), time_text(uk1), time_text(us0),
                  time_text(us1)]
        records.append("#".join(fields))
    return separator_list(records, "*")


# --- Main --------------------------------------------------------------------------------------------

def generate(out: Output, tool: str, work: Path, jobs: int) -> list[str]:
    report: list[str] = []
    books = [read_book(COURSE / f"book{n}.txt") for n in range(1, 5)]
    for n, book in enumerate(books, 1):
        if book.number != n:
            raise CourseError(f"book{n}.txt holds book {book.number}")
        check_book(book)
    entries = read_dictionary(COURSE / "dictionary.txt")
    check_lookup(books, entries, report)
    tips = read_tips(COURSE / "tips.txt")
    settings = read_settings(COURSE / "settings.txt")
    if len(settings) != 78:
        raise CourseError(f"settings.txt holds {len(settings)} keys, 78 wanted")
    notation = Notation.from_tool(tool)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        # Dictionary and word audio.
        phonetics = list(pool.map(lambda e: e.phonetic if e.phonetic is not None else phonetic_of(e.headword, notation),
                                  entries))
        for e, p in zip(entries, phonetics):
            if not notation.is_notation(p):
                raise CourseError(f"{e.headword}: {p!r} is not in the phonetic notation")
        out.text("dkl.ocb", separator_list([f"{e.headword}[{p}]{e.meaning}" for e, p in zip(entries, phonetics)],
                                           "$"))
        out.text("ab.scc", separator_list([e.headword for e in entries if e.in_phrase_list], "$"))
        word_voice = audio.Voice(BRITISH[""], 150)

        def word_audio(e: Entry) -> None:
            audio.word_wav(audio.speak(e.spoken or e.headword, word_voice),
                           out.path(f"words/{e.headword[0].lower()}/{e.headword}.wav"))

        list(pool.map(word_audio, entries))

        def phoneme(item: tuple[str, str]) -> None:
            name, code = item
            samples = audio.normalized(audio.speak(f"[[{code}]]", audio.Voice(BRITISH[""], 120)))
            audio.encode_mp3(audio.silence(0.1) + samples + audio.silence(0.2), out.path(f"pron/{name}.mp3"))

        list(pool.map(phoneme, PHONEMES.items()))

        # Lessons: audio first, then the texts with the time marks of both recordings.
        delay = decoder_delay(tool, work)
        report.append(f"MP3 start delay as the program decodes it: {delay:.4f} s")
        speakers, flags = [], []
        for book in books:
            for lesson in book.lessons:
                uk = lesson_audio(lesson, BRITISH, lesson.british_audio(), out, delay, pool)
                us = lesson_audio(lesson, AMERICAN, lesson.american_audio(), out, delay, pool)
                text = lesson_text(lesson, uk, us)
                rel = f"book/{book.number}/{lesson.number}.knt"
                out.text(rel, text)
                out.text(f"user/{DEFAULT_USER}/{rel}", text)
                if book.number == 1:
                    speakers.append(f"[{lesson.number}]" + separator_list([s.speaker for s in lesson.sentences], "*"))
                    flags.append(f"[{lesson.number}]{lesson.picture_flags()}")
                    for k, scene in lesson.picture_files():
                        art.lesson_picture(scene, out.path(f"Picture/{lesson.number}/{k}.gif"))
            out.text(f"Title/{book.number}.knt", separator_list([l.title_line for l in book.lessons], "^"))
        # Every section, the last one too, is closed by the "[" that follows it.
        out.text("Picture/ntshru.dll", "".join(speakers) + "[")
        out.text("Picture/pjlon.dll", "".join(flags) + "[")

    # Usage tips: a line break in a tip is the program's CR LF.
    for n, items in sorted(tips.items()):
        out.text(f"help/{n}.knt", separator_list([t.replace("\n", "\r\n") for t in items], "$"))

    # Settings, review schedule, users.
    out.ini("set.ini", settings)
    out.ini(f"user/{DEFAULT_USER}/set.ini", settings)
    out.text("review.sim", "^")
    out.text(f"user/{DEFAULT_USER}/review.sim", "^")
    out.text("user/UserInfo.sim", separator_list([f"{DEFAULT_USER}@"], "$"))
    out.text("user/UserIndex.sim", "0")
    out.text("user/userauto.sim", "0")

    # Sounds.
    for rel, effect in EFFECTS.items():
        audio.tone(out.path(rel), effect)
    audio.empty_wav(out.path("Recorder.wav"))
    # The streaming engine is present: its presence test looks for this file in the system folder.
    out.path("windows/system32/rmoc3260.dll").write_bytes(b"")

    # Pictures.
    art.check_box(20, True, out.path("Bitmap/checked.bmp"))
    art.check_box(20, False, out.path("Bitmap/unchecked.bmp"))
    art.check_box(14, False, out.path("Bitmap/check_0.bmp"))
    art.check_box(14, True, out.path("Bitmap/check_1.bmp"))
    art.tab(True, out.path("Bitmap/t.bmp"))
    art.tab(False, out.path("Bitmap/o.bmp"))
    art.button_icon("close", 19, out.path("skin/buttons/close.png"))
    art.button_icon("minimize", 19, out.path("skin/buttons/minimize.png"))
    art.button_icon("help", 16, out.path("skin/buttons/help.png"))
    art.button_icon("close", 16, out.path("skin/buttons/close_small.png"))
    # The login window sets its text 29 pixels right of the figure's left edge: a narrower figure leaves a gap.
    art.button_icon("user", 24, out.path("skin/buttons/user.png"))
    art.page_icon("number", 38, 20, out.path("skin/buttons/number.png"))
    art.page_icon("note", 28, 21, out.path("skin/buttons/note.png"))
    art.page_icon("thumb", 16, 37, out.path("skin/buttons/thumb.png"))
    # Tall enough for the track at its picture's own size (a window scaled for its screen) on a tall screen.
    art.page_icon("track", 17, 2400, out.path("skin/buttons/track.png"))
    art.page_icon("up", 16, 17, out.path("skin/buttons/up.png"))
    art.page_icon("down", 16, 17, out.path("skin/buttons/down.png"))
    art.button_icon("settings", 17, out.path("skin/buttons/settings.png"))
    art.button_icon("repeat", 30, out.path("skin/buttons/ab.png"))
    for name, (w, h) in WINDOWS.items():
        band = TITLE_BANDS.get(name, art.TITLE_BAND)
        art.window_background(w, h, out.path(f"skin/{name}.png"), title_band=band, panels=WINDOW_PANELS.get(name, ()))
    for name, (w, h) in PAGE_WINDOWS.items():
        art.page_window_skin(name, w, h, out.path(f"skin/{name}.png").parent)
    for name, (w, h) in PANELS.items():
        art.panel_background(w, h, out.path(f"skin/{name}.png"))
    art.cover_panel(396, 121, out.path("skin/Form1.Picture7.png"))
    art.phonetic_chart(out.path("skin/Form19.png"))

    # Local help pages.
    for page in ("word.htm", "wmp.htm"):
        shutil.copyfile(COURSE / page, out.path(page))

    out.write_all(tool)
    return report


def main() -> int:
    repo = HERE.parent.parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", default=str(repo / "build-coursegen" / "bin" / "tavrimo-datafile"),
                        help="the tavrimo-datafile executable")
    parser.add_argument("--out", default=str(repo / "data"), help="the program folder to write (replaced whole)")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("--verbose", action="store_true", help="also list the words found under a base form")
    args = parser.parse_args()
    out_dir = Path(args.out).resolve()
    with tempfile.TemporaryDirectory(prefix="coursegen-") as tmp:
        work = Path(tmp)
        build = work / "data"
        stage = work / "stage"
        stage.mkdir()
        try:
            report = generate(Output(build, stage), args.tool, work, args.jobs)
        except (CourseError, ValueError) as e:
            print(f"generate.py: {e}", file=sys.stderr)
            return 1
        if out_dir.exists():
            shutil.rmtree(out_dir)
        shutil.copytree(build, out_dir)
    print("\n".join(line for line in report if args.verbose or not line.startswith("  ")))
    print(f"wrote {out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
