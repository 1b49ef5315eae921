"""Dictionary phonetics: espeak-ng's British IPA, tidied to dictionary conventions and written in the
notation of the phonetic font (the table comes from tavrimo-datafile, the one definition of it)."""

from __future__ import annotations

import subprocess

# espeak-ng writes some sounds differently from the symbols a learner's dictionary uses.
_REPLACE = [
    ("\u200d", ""),  # zero-width joiner
    ("\u0329", ""),  # syllabic mark
    ("\u02d1", ""),  # half-length
    ("\u0294", ""),  # glottal stop
    ("\u0279", "r"),  # turned r
    ("\u027e", "t"),  # flap
    ("\u025b", "e"),  # open e
    ("\u0250", "\u0259"),  # near-open central vowel -> schwa
    ("\u1d7b", "\u026a"),  # barred small capital i
    ("\u025a", "\u0259"),  # rhotic schwa
    ("\u025d", "\u025c\u02d0"),  # rhotic reversed epsilon
    ("\u026b", "l"),  # dark l
    ("\u00e7", "h"),
    ("x", "k"),
    ("g", "\u0261"),
]

_VOWELS = set("i\u026aea\u00e6\u0251\u0252\u0254\u028au\u028c\u025c\u0259o")
_DIPHTHONGS = ["e\u026a", "a\u026a", "\u0254\u026a", "\u0259\u028a", "a\u028a", "\u026a\u0259", "e\u0259",
               "\u028a\u0259", "o\u028a"]
_AFFRICATES = ["t\u0283", "d\u0292"]
_STRESS = "\u02c8\u02cc"

_ONSETS_2 = {
    *(c + "r" for c in ["p", "b", "t", "d", "k", "\u0261", "f", "\u03b8", "\u0283"]),
    *(c + "l" for c in ["p", "b", "k", "\u0261", "f", "s"]),
    *(c + "w" for c in ["t", "d", "k", "\u0261", "s", "\u03b8"]),
    *("s" + c for c in ["p", "t", "k", "m", "n", "f"]),
    *(c + "j" for c in ["p", "b", "t", "d", "k", "\u0261", "f", "v", "m", "n", "h", "l", "s"]),
}
_ONSETS_3 = {"spr", "str", "skr", "spl", "skw", "spj", "stj", "skj"}


def tidy_ipa(ipa: str) -> str:
    s = ipa.strip()
    for a, b in _REPLACE:
        s = s.replace(a, b)
    out = []
    for i, ch in enumerate(s):
        nxt = s[i + 1] if i + 1 < len(s) else ""
        if ch == "a" and nxt not in ("\u026a", "\u028a"):
            ch = "\u00e6"  # espeak's British "a" in cat is the dictionaries' ash
        elif ch == "i" and nxt != "\u02d0":
            ch = "\u026a"  # unstressed final i (happy) and i in i-schwa (near)
        out.append(ch)
    return "".join(out)


def _units(word: str) -> list[str]:
    """Splits a word's IPA into phoneme units: stress marks, vowels (with length or as diphthongs),
    affricates and single consonants."""
    units = []
    i = 0
    while i < len(word):
        two = word[i:i + 2]
        if two in _DIPHTHONGS or two in _AFFRICATES:
            units.append(two)
            i += 2
        elif word[i] in _VOWELS and word[i + 1:i + 2] == "\u02d0":
            units.append(word[i:i + 2])
            i += 2
        else:
            units.append(word[i])
            i += 1
    return units


def _is_vowel(unit: str) -> bool:
    return unit[0] in _VOWELS


def _legal_onset(consonants: list[str]) -> bool:
    text = "".join(consonants)
    if len(consonants) == 0:
        return True
    if len(consonants) == 1:
        return text != "\u014b"
    if len(consonants) == 2:
        return text in _ONSETS_2
    return len(consonants) == 3 and text in _ONSETS_3


def place_stress(word: str) -> str:
    """Moves each stress mark from before its vowel to the start of the syllable, and drops the marks of
    a word of one syllable, as dictionaries write them."""
    units = [u for u in _units(word)]
    vowels = sum(1 for u in units if u not in _STRESS and _is_vowel(u))
    if vowels <= 1:
        return "".join(u for u in units if u not in _STRESS)
    result: list[str] = []
    for u in units:
        if u in _STRESS:
            # The consonants since the last vowel; the longest legal tail of them starts the syllable.
            k = len(result)
            while k > 0 and result[k - 1] not in _STRESS and not _is_vowel(result[k - 1]):
                k -= 1
            cluster = result[k:]
            take = 0
            for n in range(len(cluster), 0, -1):
                if _legal_onset(cluster[-n:]):
                    take = n
                    break
            result.insert(len(result) - take, u)
        else:
            result.append(u)
    return "".join(result)


class Notation:
    """The phonetic font's table, as tavrimo-datafile prints it."""

    def __init__(self, table_text: str):
        self.to_ascii: dict[str, str] = {}
        self.to_symbol: dict[str, str] = {}
        for line in table_text.splitlines():
            if not line.strip():
                continue
            ascii_char, symbol = line.split("\t")[:2]
            self.to_ascii[symbol] = ascii_char
            self.to_symbol[ascii_char] = symbol

    @classmethod
    def from_tool(cls, tool: str) -> "Notation":
        out = subprocess.run([tool, "phonetic-table"], check=True, capture_output=True, text=True).stdout
        return cls(out)

    def from_ipa(self, ipa: str) -> str:
        result = []
        for ch in ipa:
            if ch == " ":
                result.append(ch)
            elif ch in self.to_ascii:
                result.append(self.to_ascii[ch])
            else:
                raise ValueError(f"no character of the phonetic font for {ch!r} (U+{ord(ch):04X}) in {ipa!r}")
        return "".join(result)

    def is_notation(self, text: str) -> bool:
        return all(c == " " or c in self.to_symbol for c in text)

    def display(self, text: str) -> str:
        return "".join(self.to_symbol.get(c, c) for c in text)


def espeak_ipa(text: str, voice: str = "en-gb") -> str:
    out = subprocess.run(["espeak-ng", "-v", voice, "-q", "--ipa", text], check=True, capture_output=True,
                         text=True).stdout
    return " ".join(out.split())


def phonetic_of(text: str, notation: Notation) -> str:
    """The dictionary phonetic of a word or phrase (each word of a phrase on its own)."""
    words = []
    for word in text.split(" "):
        ipa = tidy_ipa(espeak_ipa(word))
        words.append(notation.from_ipa(place_stress(ipa.replace(" ", ""))))
    return " ".join(words)
