/*
 * Translates between the dictionary's ASCII phonetic notation and the IPA symbols the phonetic
 * font draws, using one constant table of 39 character pairs. Each conversion looks up every
 * character by scanning the table in order and takes the first entry that matches. Characters
 * missing from the table pass through unchanged in both directions.
 */
#include "runtime/phonetic_font.h"

#include <array>

namespace rt {

namespace {

// The character map of the phonetic font. Letters that IPA writes as in the Latin alphabet map to
// themselves; the rest are the ASCII stand-ins listed in the header.
constexpr std::array<PhoneticGlyph, 39> kGlyphs{{
    {u'@', u'\u0259', "schwa"},
    {u'&', u'\u00E6', "ash"},
    {u'V', u'\u028C', "turned v"},
    {u'Q', u'\u0252', "turned alpha"},
    {u'O', u'\u0254', "open o"},
    {u'3', u'\u025C', "reversed epsilon"},
    {u'I', u'\u026A', "small capital i"},
    {u'U', u'\u028A', "upsilon"},
    {u'A', u'\u0251', "alpha"},
    {u'S', u'\u0283', "esh"},
    {u'Z', u'\u0292', "ezh"},
    {u'T', u'\u03B8', "theta"},
    {u'D', u'\u00F0', "eth"},
    {u'N', u'\u014B', "eng"},
    {u'g', u'\u0261', "script g"},
    {u':', u'\u02D0', "length mark"},
    {u'\'', u'\u02C8', "primary stress"},
    {u',', u'\u02CC', "secondary stress"},
    {u'a', u'a', "a"},
    {u'b', u'b', "b"},
    {u'd', u'd', "d"},
    {u'e', u'e', "e"},
    {u'f', u'f', "f"},
    {u'h', u'h', "h"},
    {u'i', u'i', "i"},
    {u'j', u'j', "j"},
    {u'k', u'k', "k"},
    {u'l', u'l', "l"},
    {u'm', u'm', "m"},
    {u'n', u'n', "n"},
    {u'o', u'o', "o"},
    {u'p', u'p', "p"},
    {u'r', u'r', "r"},
    {u's', u's', "s"},
    {u't', u't', "t"},
    {u'u', u'u', "u"},
    {u'v', u'v', "v"},
    {u'w', u'w', "w"},
    {u'z', u'z', "z"},
}};

// Returns the first entry whose ASCII character matches, or nullptr, which callers take as "keep
// the character as it is".
const PhoneticGlyph* byAscii(char16_t c) {
    for (const auto& g : kGlyphs) {
        if (g.ascii == c) return &g;
    }
    return nullptr;
}

// The plain letters map to themselves, so a letter such as "a" finds its own entry here and comes
// back unchanged.
const PhoneticGlyph* bySymbol(char16_t c) {
    for (const auto& g : kGlyphs) {
        if (g.symbol == c) return &g;
    }
    return nullptr;
}

} // namespace

std::span<const PhoneticGlyph> phoneticGlyphs() {
    return kGlyphs;
}

Text phoneticToDisplay(TextView notation) {
    Text out;
    out.reserve(notation.size());
    for (char16_t c : notation) {
        const PhoneticGlyph* g = byAscii(c);
        // Brackets and blanks pass through: "[T&Nk]" is shown as "[θæŋk]".
        out.push_back(g ? g->symbol : c);
    }
    return out;
}

Text phoneticFromDisplay(TextView symbols) {
    Text out;
    out.reserve(symbols.size());
    for (char16_t c : symbols) {
        const PhoneticGlyph* g = bySymbol(c);
        out.push_back(g ? g->ascii : c);
    }
    return out;
}

// Blanks are allowed but brackets are not, and an empty text counts as notation because no
// character fails the test.
bool isPhoneticNotation(TextView text) {
    for (char16_t c : text) {
        if (c != u' ' && byAscii(c) == nullptr) return false;
    }
    return true;
}

} // namespace rt
