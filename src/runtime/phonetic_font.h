// The phonetic notation of the dictionary and the character map of the phonetic font.
//
// The dictionary writes a word's pronunciation in plain ASCII; the font named "pron" draws each of
// those characters as a symbol of the International Phonetic Alphabet. This table is that font's
// character map, the one definition of the notation: the word card draws through it, and the sample
// course's generator writes its phonetics through it (it reads the table from tavrimo-datafile).
//
// The notation, one ASCII character per symbol:
//   @ ə   & æ   V ʌ   Q ɒ   O ɔ   3 ɜ   I ɪ   U ʊ   A ɑ
//   S ʃ   Z ʒ   T θ   D ð   N ŋ   g ɡ   : ː   ' ˈ   , ˌ
// and the letters a b d e f h i j k l m n o p r s t u v w z, which stand for themselves.
// Examples: name [neIm], thank [T&Nk], bread [bred], morning ['mO:nIN], shop [SQp].
// The characters "[" and "]" bracket the phonetic in the dictionary and are never part of it.
#pragma once

#include "runtime/text.h"

#include <span>

namespace rt {

// The name of the font that draws the notation.
inline constexpr char16_t kPhoneticFontName[] = u"pron";

// One character of the notation and the symbol the font draws for it.
struct PhoneticGlyph {
    char16_t ascii;
    char16_t symbol;
    const char* name; // a short English name of the symbol
};

// Every character of the notation, in a fixed order; each ASCII character and each symbol occurs once.
std::span<const PhoneticGlyph> phoneticGlyphs();

// The text the font shows for a notation: each character of the table becomes its symbol; any other
// character (blanks, brackets, a character the table does not know) is shown as it is.
Text phoneticToDisplay(TextView notation);

// The notation for a text of phonetic symbols: each symbol of the table becomes its ASCII character;
// any other character is kept as it is (a caller that needs pure notation checks with isPhoneticNotation).
Text phoneticFromDisplay(TextView symbols);

// True when every character of text is a character of the notation or a blank.
bool isPhoneticNotation(TextView text);

} // namespace rt
