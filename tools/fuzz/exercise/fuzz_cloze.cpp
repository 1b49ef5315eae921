// Feeds arbitrary sentence records (a damaged or hand-edited lesson file) to the cloze plan, the typed-word
// check and the score history, and checks that the plan keeps the text, counts its words and merges only
// where three labels stand. Bytes are taken as characters, with a few bytes standing for the characters
// the rules look for ("☆", "|", "#" and the blank) so that they turn up often.
#include "common/lesson_text.h"
#include "common/tokens.h"
#include "exercise/cloze.h"
#include "exercise/scoring.h"
#include "exercise/word_check.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

char16_t characterOf(uint8_t byte) {
    switch (byte) {
    case 0xF0:
        return u'☆';
    case 0xF1:
        return u'|';
    case 0xF2:
        return u'汉';
    default:
        return byte;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::Text record;
    record.reserve(size);
    for (size_t i = 0; i < size; ++i)
        record += characterOf(data[i]);

    using namespace tavrimo::exercise;
    const common::SentenceRecord parsed = common::SentenceRecord::parse(record);
    const rt::Text phrases = u"$good morning$a b$" + rt::Left(parsed.ChineseText, 20) + u"$";
    for (bool onlyMarked : {false, true}) {
        const ClozePlan plan = planCloze(parsed.EnglishText, onlyMarked, phrases, PhraseWords::One);
        // The labels give the text back, less the marks at the heads of separators.
        rt::Text joined;
        int words = 0;
        for (const ClozeLabel& label : plan.labels) {
            joined += label.caption;
            check(label.word == common::isWordCaption(label.caption));
            check(!label.blank || label.word);
            if (label.word) ++words;
        }
        check(joined.size() <= parsed.EnglishText.size());
        check(plan.wordCount == words - static_cast<int>(plan.merges.size()));
        int lastFirst = 0;
        for (const PhraseMerge& merge : plan.merges) {
            check(merge.first > lastFirst && merge.first + 2 <= static_cast<int>(plan.labels.size()));
            lastFirst = merge.first;
        }
    }
    check(common::chineseMask(parsed.ChineseText).size() == parsed.ChineseText.size());

    const WordVerdict verdict = judgeWord(parsed.NoteText, parsed.EnglishText);
    check(verdict.firstWrong >= 1 && verdict.firstWrong <= static_cast<int>(parsed.NoteText.size()) + 1);
    for (const rt::Text& value : curveValues(parsed.ScoreHistory))
        check(!value.empty());
    (void)lessonAverage(record, 3);
    return 0;
}
