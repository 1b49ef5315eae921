/*
 * The drill's searches and cuts on the lesson text, in 1-based positions through rt::InStr and
 * rt::InStrRev, with 0 returned wherever a search finds nothing.
 */
#include "drill/marked_words.h"

#include "common/tokens.h"
#include "runtime/convert.h"

#include <algorithm>

namespace tavrimo::drill {

namespace {

constexpr rt::TextView kMark(&kNewWordMark, 1);

} // namespace

int nextMark(rt::TextView lesson, int after) {
    // From 0 the search starts at the first character, so nextMark(lesson, 0) finds the first
    // mark.
    const int from = after < 0 ? 1 : after + 1;
    if (from > rt::Len(lesson)) return 0;
    return rt::InStr(from, lesson, kMark);
}

int markBefore(rt::TextView lesson, int before) {
    const int last = std::min(before - 1, rt::Len(lesson));
    if (last < 1) return 0;
    return rt::InStrRev(lesson, kMark, last);
}

int countMarks(rt::TextView lesson) {
    int count = 0;
    for (char16_t c : lesson)
        if (c == kNewWordMark) ++count;
    return count;
}

int markNumber(rt::TextView lesson, int n) {
    if (n < 1) return 0;
    int p = 0;
    // Each step searches after the mark found before, so n steps land on mark n.
    for (int c = 0; c < n; ++c) {
        p = nextMark(lesson, p);
        if (p == 0) return 0;
    }
    return p;
}

rt::Text wordBeforeMark(rt::TextView lesson, int markPos) {
    const int end = std::min(markPos - 1, rt::Len(lesson));
    int start = end + 1;
    // For "look☆" with the mark at 5, end is 4 and start walks back to 1, giving "look".
    while (start > 1 && common::isLetter(lesson[static_cast<size_t>(start - 2)]))
        --start;
    return rt::Mid(lesson, start, end - start + 1);
}

rt::Text phraseTail(rt::TextView lesson, int nextMarkPos) {
    const int end = std::min(nextMarkPos - 1, rt::Len(lesson));
    if (end < 1) return {};
    int j = end;
    // For "look☆ after☆" with the next mark at 12, j stops at the blank at 6 and Mid(6, 6) is "
    // after".
    while (j >= 1 && common::isLetter(lesson[static_cast<size_t>(j - 1)]))
        --j;
    // j is the character before the word (0 when the word starts the text: there is none).
    const int from = std::max(j, 1);
    return rt::Mid(lesson, from, end - from + 1);
}

common::SentenceRecord recordAroundMark(rt::TextView lesson, int markPos) {
    const int mark = std::clamp(markPos, 1, std::max(rt::Len(lesson), 1));
    // With no "*" before the mark InStrRev gives 0, so the record starts at character 1.
    const int opening = rt::InStrRev(lesson, u"*", mark);
    int closing = rt::InStr(mark, lesson, u"*");
    if (closing == 0) closing = rt::Len(lesson) + 1;
    return common::SentenceRecord::parse(rt::Mid(lesson, opening + 1, closing - opening - 1));
}

rt::Text sentenceForRow(rt::TextView english) {
    rt::Text row;
    row.reserve(english.size());
    for (char16_t c : english)
        if (c != kNewWordMark && c != u'|') row.push_back(c);
    return row;
}

} // namespace tavrimo::drill
