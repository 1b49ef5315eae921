// A synthetic lesson of 2,000 words for the page benchmarks: 200 sentences of ten words, each with its
// Chinese, a note on every third one, a paragraph bar on every tenth and a new-word mark on every
// seventh word; with the matching speaker names and picture flags of a book-1 dialogue.
#pragma once

#include "runtime/convert.h"
#include "runtime/text.h"

namespace bench {

inline constexpr int kLessonSentences = 200;
inline constexpr int kWordsPerSentence = 10;

inline rt::Text syntheticLesson() {
    static const char16_t* const words[] = {u"last",    u"week", u"I",           u"went", u"to",    u"the",
                                            u"theatre", u"had",  u"a",           u"very", u"good",  u"seat",
                                            u"play",    u"was",  u"interesting", u"of",   u"young", u"man"};
    rt::Text lesson = u"*";
    int word = 0;
    for (int s = 0; s < kLessonSentences; ++s) {
        if (s % 10 == 0) lesson += u"|";
        for (int w = 0; w < kWordsPerSentence; ++w, ++word) {
            if (w > 0) lesson += (w == 5 ? u", " : u" ");
            lesson += words[word % (sizeof words / sizeof *words)];
            if (word % 7 == 0) lesson += u"☆";
        }
        lesson += u".#这是一个用来测量页面排版速度的中文句子。#000#";
        lesson += s % 3 == 0 ? u" a note" : u" ";
        lesson +=
            u"#" + rt::CStr(s) + u"#" + rt::CStr(s + 1) + u"#" + rt::CStr(s) + u"#" + rt::CStr(s + 1) + u"*";
    }
    return lesson;
}

// "*", then one name per sentence, each followed by "*".
inline rt::Text syntheticSpeakers() {
    rt::Text names = u"*";
    for (int s = 0; s < kLessonSentences; ++s)
        names += (s % 2 == 0 ? u"Tom*" : u"Anna*");
    return names;
}

// One flag per sentence and one after the last: no pictures.
inline rt::Text syntheticFlags() {
    return rt::Text(static_cast<size_t>(kLessonSentences + 1), u'0');
}

} // namespace bench
