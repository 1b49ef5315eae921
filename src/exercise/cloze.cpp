#include "exercise/cloze.h"

#include "common/tokens.h"

namespace tavrimo::exercise {
namespace {

constexpr char16_t kNewWordMark = u'☆';

rt::Text withoutChar(rt::TextView text, char16_t gone) {
    rt::Text out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (c != gone) out += c;
    return out;
}

} // namespace

ClozePlan planCloze(rt::TextView english, bool onlyMarkedWords, rt::TextView phraseList,
                    PhraseWords counting) {
    ClozePlan plan;
    for (const common::Token& token : common::splitTokens(english)) {
        ClozeLabel label;
        label.caption = rt::Text(token.text);
        label.word = common::isWordCaption(label.caption);
        if (label.word) {
            ++plan.wordCount;
            label.blank = !onlyMarkedWords;
        }
        // A mark makes the word in front of it a blank. A mark at the very head of the sentence follows
        // no word and marks nothing.
        if (!label.caption.empty() && label.caption.front() == kNewWordMark) {
            label.caption = withoutChar(label.caption, kNewWordMark);
            if (!plan.labels.empty()) plan.labels.back().blank = true;
        }
        plan.labels.push_back(std::move(label));
    }
    for (ClozeLabel& label : plan.labels)
        label.finalBlank = label.blank;

    // Phrases: every label that two more labels follow, over the captions as the layout shows them.
    const int count = static_cast<int>(plan.labels.size());
    for (int i = 1; i + 2 <= count; ++i) {
        const rt::Text joined =
            plan.labels[i - 1].caption + plan.labels[i].caption + plan.labels[i + 1].caption;
        if (rt::InStr(phraseList, u"$" + joined + u"$", rt::Compare::Text) == 0) continue;
        plan.merges.push_back({i, joined});
        plan.labels[i].collapsed = true;
        plan.labels[i + 1].collapsed = true;
        plan.labels[i + 1].finalBlank = false;
        // A phrase that starts at a collapsed label makes it the phrase's label again.
        plan.labels[i - 1].collapsed = false;
        if (counting == PhraseWords::One) --plan.wordCount;
    }
    return plan;
}

} // namespace tavrimo::exercise
