// The tokens of an English text: maximal runs of ASCII letters and of everything else, alternating.
#include "common/tokens.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Tokens written as "word|sep|..." with separators in brackets, e.g. "don|[']|t".
std::u16string shown(std::u16string_view text) {
    std::u16string out;
    for (const common::Token& t : common::splitTokens(text)) {
        if (!out.empty()) out += u'|';
        out += t.isWord ? std::u16string(t.text) : u"[" + std::u16string(t.text) + u"]";
    }
    return out;
}

TEST(Tokens, WordsAreRunsOfAsciiLettersAndEverythingElseSeparates) {
    struct Case {
        std::u16string_view text;
        std::u16string_view tokens;
    } cases[] = {
        {u"", u""},
        {u"don't", u"don|[']|t"},
        {u"Mr. Smith, 1990.", u"Mr|[. ]|Smith|[, 1990.]"},
        {u"|Hello☆, world.", u"[|]|Hello|[☆, ]|world|[.]"},
        {u"well-known", u"well|[-]|known"},
        {u"café", u"caf|[é]"},       // accented letters are not letters
        {u"ＡＢ ok", u"[ＡＢ ]|ok"}, // nor are full-width ones
        {u"   ", u"[   ]"},
        {u"end", u"end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.text), c.tokens) << rt::toUtf8(c.text);
}

TEST(Tokens, PositionsAreOneBasedAndTheTokensGiveTheTextBack) {
    const std::u16string text = u"Yes, it is.";
    std::u16string joined;
    int expected = 1;
    for (const common::Token& t : common::splitTokens(text)) {
        EXPECT_EQ(t.position, expected);
        expected += static_cast<int>(t.text.size());
        joined += t.text;
    }
    EXPECT_EQ(joined, text);
}

} // namespace
