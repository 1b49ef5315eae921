// Feeds arbitrary texts to the drill's walks over the marks of a lesson text and checks that they end
// and agree: the forward walk meets every mark once, the backward walk meets them in reverse, the n-th
// mark is where the forward walk finds it and none lies past the last, and the cuts around a mark stay
// inside the text. Bytes are taken as characters, with a few mapped onto "☆" so that marks turn up often.
#include "common/tokens.h"
#include "drill/marked_words.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavrimo::drill;
    rt::Text text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text.push_back(data[i] >= 0xF0 ? kNewWordMark : static_cast<char16_t>(data[i]));

    const int count = countMarks(text);
    std::vector<int> marks;
    for (int p = nextMark(text, 0); p > 0; p = nextMark(text, p)) {
        check(marks.empty() || p > marks.back());
        check(text[static_cast<size_t>(p - 1)] == kNewWordMark);
        marks.push_back(p);
        check(static_cast<int>(marks.size()) <= count);
    }
    check(static_cast<int>(marks.size()) == count);
    check(markNumber(text, count + 1) == 0);

    int back = static_cast<int>(text.size()) + 1;
    for (size_t k = marks.size(); k > 0; --k) {
        back = markBefore(text, back);
        check(back == marks[k - 1]);
        check(markNumber(text, static_cast<int>(k)) == back);
    }
    check(markBefore(text, back) == 0);

    for (int mark : marks) {
        const rt::Text word = wordBeforeMark(text, mark);
        check(static_cast<int>(word.size()) < mark);
        for (char16_t c : word)
            check(common::isLetter(c));
        check(text.compare(static_cast<size_t>(mark) - 1 - word.size(), word.size(), word) == 0);

        const rt::Text tail = phraseTail(text, mark);
        check(static_cast<int>(tail.size()) < mark);
        check(text.compare(static_cast<size_t>(mark) - 1 - tail.size(), tail.size(), tail) == 0);

        const common::SentenceRecord record = recordAroundMark(text, mark);
        check(record.joined().find(u'*') == rt::Text::npos);
        check(sentenceForRow(record.EnglishText).find(kNewWordMark) == rt::Text::npos);
    }
    return 0;
}
