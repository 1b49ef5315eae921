"""The course source: lessons, dictionary, tips and settings, read from tools/coursegen/course/."""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from pathlib import Path

AMERICAN_BOOK_PREFIX = {1: "I", 2: "II", 3: "III", 4: "IV"}


class CourseError(Exception):
    pass


@dataclass
class Sentence:
    english: str  # as stored: may begin with "|" or a blank
    chinese: str = ""
    note: str = ""
    speaker: str = ""

    @property
    def spoken(self) -> str:
        """The text read aloud: without paragraph marks and the blanks around the sentence."""
        return self.english.replace("|", "").replace("\u2606", "").strip()


@dataclass
class Lesson:
    book: int
    number: int
    title_en: str
    title_zh: str
    sentences: list[Sentence] = field(default_factory=list)
    # Book 1: the scene drawn at each picture place. Place 0 is above the first sentence, place i
    # (1..N-1) between sentence i and i+1, place N after the last one.
    pictures: dict[int, str] = field(default_factory=dict)

    @property
    def title_line(self) -> str:
        return f"Lesson {self.number} {self.title_en} {self.title_zh}"

    def picture_flags(self) -> str:
        n = len(self.sentences)
        return "".join("1" if i in self.pictures else "0" for i in range(n + 1))

    def picture_files(self) -> list[tuple[int, str]]:
        """(k, scene) for the pictures k.gif in page order: 0 is the top picture, then 1, 2, ..."""
        result = []
        if 0 in self.pictures:
            result.append((0, self.pictures[0]))
        k = 0
        for place in range(1, len(self.sentences) + 1):
            if place in self.pictures:
                k += 1
                result.append((k, self.pictures[place]))
        return result

    def british_audio(self) -> str:
        return f"sound/{self.book}/{self.number}.mp3"

    def american_audio(self) -> str:
        number = f"0{self.number}" if self.number < 10 else str(self.number)
        return f"sound/第{self.book}册/{AMERICAN_BOOK_PREFIX[self.book]}-{number}.mp3"


@dataclass
class Book:
    number: int
    lessons: list[Lesson] = field(default_factory=list)


LESSON_RE = re.compile(r"^lesson (\d+): (.+?) = (.+)$")
SPEAKER_RE = re.compile(r"^en\(([^)]+)\): (.*)$")


def read_book(path: Path) -> Book:
    book: Book | None = None
    lesson: Lesson | None = None
    for lineno, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path.name}:{lineno}"
        if not raw.strip() or raw.startswith("#"):
            continue
        if raw.startswith("book "):
            book = Book(int(raw[5:]))
            continue
        if book is None:
            raise CourseError(f"{where}: the file must start with 'book N'")
        m = LESSON_RE.match(raw)
        if m:
            lesson = Lesson(book.number, int(m.group(1)), m.group(2).strip(), m.group(3).strip())
            book.lessons.append(lesson)
            continue
        if lesson is None:
            raise CourseError(f"{where}: text before the first lesson")
        if raw.startswith("picture: "):
            if book.number != 1:
                raise CourseError(f"{where}: only book 1 has pictures")
            place = len(lesson.sentences)
            if place in lesson.pictures:
                raise CourseError(f"{where}: two pictures at one place")
            lesson.pictures[place] = raw[len("picture: "):].strip()
        elif raw.startswith("en: "):
            lesson.sentences.append(Sentence(raw[4:]))
        elif SPEAKER_RE.match(raw):
            m = SPEAKER_RE.match(raw)
            lesson.sentences.append(Sentence(m.group(2), speaker=m.group(1)))
        elif raw.startswith("zh: "):
            _last(lesson, where).chinese = raw[4:].strip()
        elif raw.startswith("note: "):
            _last(lesson, where).note = raw[6:].strip()
        else:
            raise CourseError(f"{where}: cannot read: {raw}")
    if book is None:
        raise CourseError(f"{path}: empty")
    return book


def _last(lesson: Lesson, where: str) -> Sentence:
    if not lesson.sentences:
        raise CourseError(f"{where}: no sentence before this line")
    return lesson.sentences[-1]


def check_book(book: Book) -> None:
    numbers = [lesson.number for lesson in book.lessons]
    expected = [2 * r + 1 for r in range(len(numbers))] if book.number == 1 else list(range(1, len(numbers) + 1))
    if numbers != expected:
        raise CourseError(f"book {book.number}: lessons must be {expected} (the title list rows), got {numbers}")
    for lesson in book.lessons:
        where = f"book {book.number} lesson {lesson.number}"
        if not 5 <= len(lesson.sentences) <= 15:
            raise CourseError(f"{where}: {len(lesson.sentences)} sentences, 5 to 15 wanted")
        for s in lesson.sentences:
            for part in (s.english, s.chinese, s.note, s.speaker, lesson.title_line):
                for bad in "#*^$\r\n":
                    if bad in part:
                        raise CourseError(f"{where}: {bad!r} in {part!r}")
            if not s.chinese:
                raise CourseError(f"{where}: no Chinese for {s.english!r}")
            if book.number == 1 and not s.speaker:
                raise CourseError(f"{where}: book 1 sentences need a speaker: {s.english!r}")
            if "[" in s.speaker:
                raise CourseError(f"{where}: '[' in a speaker name")
        if book.number == 1 and 0 not in lesson.pictures:
            raise CourseError(f"{where}: a dialogue lesson needs its top picture")


# --- Dictionary source ---------------------------------------------------------------------------

@dataclass
class Entry:
    headword: str
    meaning: str
    phonetic: str | None = None  # notation given in the source; None: from espeak-ng
    spoken: str | None = None  # text spoken for the word audio, when not the headword
    in_phrase_list: bool = False

    @property
    def is_phrase(self) -> bool:
        return " " in self.headword


ENTRY_RE = re.compile(r"^(phrase: )?([^=\[{]+?)\s*(?:\[([^\]]*)\])?\s*(?:\{([^}]*)\})?\s*=\s*(.*)$")


def read_dictionary(path: Path) -> list[Entry]:
    entries = []
    seen = set()
    for lineno, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        m = ENTRY_RE.match(raw)
        if not m:
            raise CourseError(f"{path.name}:{lineno}: cannot read: {raw}")
        entry = Entry(m.group(2).strip(), m.group(5).strip(), m.group(3), m.group(4), bool(m.group(1)))
        if entry.headword in seen:
            raise CourseError(f"{path.name}:{lineno}: {entry.headword!r} twice")
        seen.add(entry.headword)
        if entry.in_phrase_list and len(entry.headword.split(" ")) != 2:
            raise CourseError(f"{path.name}:{lineno}: the phrase list holds two-word phrases only")
        for bad in "$[]":
            if bad in entry.headword or bad in entry.meaning:
                raise CourseError(f"{path.name}:{lineno}: {bad!r} in an entry")
        if not re.match(r"^[a-z]+\.", entry.meaning) and not entry.is_phrase:
            raise CourseError(f"{path.name}:{lineno}: the meaning must start with a part-of-speech mark")
        entries.append(entry)
    return entries


# --- Words of a lesson and their lookup, as the word card finds them ------------------------------

WORD_RE = re.compile(r"[A-Za-z]+")


def words_of(text: str) -> list[str]:
    return WORD_RE.findall(text)


class Lookup:
    """Finds the record of a word as the program's word lookup does: the word itself, then the base
    form by the ending rules (s, ed, er, est, ly, ing), exact for a word in lower case and
    case-insensitive for a capitalised one."""

    def __init__(self, headwords: list[str]):
        self.text = "$" + "$".join(h + "[" for h in headwords) + "$"
        self.lower = self.text.lower()
        self.headwords = headwords

    def _find(self, x: str, insensitive: bool) -> str | None:
        key = "$" + x + "["
        pos = (self.lower.find(key.lower()) if insensitive else self.text.find(key))
        if pos < 0:
            return None
        end = self.text.index("[", pos + 1)
        return self.text[pos + 1:end]

    def find(self, w: str) -> str | None:
        if not w or not w[0].isascii() or not w[0].isalpha():
            return None
        ci = w[0].isupper()
        found = self._find(w, ci)
        if found is not None:
            return found
        for cand in self.candidates(w):
            found = self._find(cand, ci)
            if found is not None:
                return found
        return None

    @staticmethod
    def candidates(w: str) -> list[str]:
        c: list[str] = []
        if w.endswith("s"):
            c.append(w[:-1])
            if c[-1].endswith("e"):
                c.append(c[-1][:-1])
                if c[-1].endswith("i"):
                    c.append(c[-1][:-1] + "y")
        elif w.endswith("ed") and len(w) > 2:
            c += [w[:-1], w[:-2], w[:-3] + "y", w[:-3]]
        elif w.endswith("er") and len(w) > 2:
            c += [w[:-2], w[:-2] + "e", w[:-3] + "y"]
        elif w.endswith("est") and len(w) > 3:
            c += [w[:-3], w[:-3] + "e", w[:-4] + "y"]
        elif w.endswith("ly") and len(w) > 2:
            c += [w[:-2]]
        elif w.endswith("ing") and len(w) > 3:
            c += [w[:-3], w[:-3] + "e", w[:-4]]
        return c


# --- Tips and settings -----------------------------------------------------------------------------

def read_tips(path: Path) -> dict[int, list[str]]:
    """tips.txt: '[n] name' starts the tips of help index n; tips are separated by a line '--'; a
    line break inside a tip is kept."""
    tips: dict[int, list[str]] = {}
    current: list[str] | None = None
    lines: list[str] = []

    def flush():
        if current is not None and lines:
            text = "\n".join(lines).strip("\n")
            if text:
                current.append(text)
        lines.clear()

    for raw in path.read_text(encoding="utf-8").splitlines():
        if raw.startswith("#"):
            continue
        m = re.match(r"^\[(\d)\]", raw)
        if m:
            flush()
            current = tips.setdefault(int(m.group(1)), [])
        elif raw.strip() == "--":
            flush()
        elif current is not None:
            lines.append(raw.rstrip())
    flush()
    for n in range(1, 8):
        if not tips.get(n):
            raise CourseError(f"tips.txt: no tips for help index {n}")
        for t in tips[n]:
            if "$" in t:
                raise CourseError(f"tips.txt: '$' in a tip of {n}")
    return tips


def read_settings(path: Path) -> list[tuple[str, str, str]]:
    """settings.txt: '[section]' lines and 'key=value' lines, in the order of the settings store."""
    result = []
    section = None
    for lineno, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        if raw.startswith("[") and raw.endswith("]"):
            section = raw[1:-1]
        elif "=" in raw and section:
            key, value = raw.split("=", 1)
            result.append((section, key.strip(), value.strip()))
        else:
            raise CourseError(f"{path.name}:{lineno}: cannot read: {raw}")
    return result
