// mkd: the current record laid out on the window, and every per-sentence tool put back at its start.
#include "common/lesson_text.h"
#include "common/number_place.h"
#include "common/stored_values.h"
#include "common/tokens.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_rules.h"
#include "sentence/sentence_window.h"

namespace tavrimo {

using sentence::kBlack;
using sentence::kHiddenWord;
using sentence::kNewWordMark;
using sentence::kWhite;

void Form1::mkd() {
    Form6& main = program_.form6();
    const common::SentenceRecord record = common::SentenceRecord::parse(SenRecord);

    // 1, 2. The Chinese line: one auto-sized line, or wrapped at 6000 twips on as many lines as it needs.
    (void)Label4.setAutoSize(true);
    (void)Label4.setCaption(record.ChineseText);
    (void)Label4.setToolTipText(record.ChineseText);
    if (const float wrap = 6000 * s; Label4.Width() > wrap) {
        const int lines = sentence::chineseLineCount(Label4.Width(), wrap);
        (void)Label4.setHeight(Label10(25).Height() * static_cast<float>(lines));
        (void)Label4.setAutoSize(false);
        (void)Label4.setWidth(wrap);
    }

    // 3 to 5. The score history, the note (shown without its blanks) and its placeholder, the English.
    SenScoreHistory = record.ScoreHistory;
    (void)Text2.setTop(Label4.Top() + Label4.Height() + 90 * s);
    (void)Text2.setText(record.note());
    (void)Picture3.setTop(Text2.Top());
    (void)Picture3.setVisible(Text2.Text().empty());
    SenEnglish = record.EnglishText;

    // 6. The play counters and the repeat timer (stopped: a pending repeat is cancelled).
    main.ResetPlayCounts();
    (void)Timer1.setInterval(common::repeatInterval(Label13.Caption()));
    (void)Timer1.setEnabled(false);

    // 7. The times and the segment of the chosen voice.
    SenTimes = {common::readTime(record.UkStart), common::readTime(record.UkEnd),
                common::readTime(record.UsStart), common::readTime(record.UsEnd)};
    const bool british = main.Option3.Value();
    const double start = british ? SenTimes[0] : SenTimes[2];
    const double end = british ? SenTimes[1] : SenTimes[3];
    main.SetSegment(start, end);

    // 8. The sentence number.
    placeSentenceNumber();

    // 9. The recorder's buttons, the word card, the read button.
    (void)Command18(0).setEnabled(true);
    (void)Command18(1).setEnabled(false);
    (void)Command18(2).setEnabled(false);
    HideWordCard();
    (void)Command4.setEnabled(true);

    // 10, 11. The word labels.
    layOutTokens();

    // 12. The sentence of the compare panel (and of the spelling box), without its marks, from its first
    // word on: the panel wraps it, and blanks before it would indent its first line alone.
    rt::Text plain = common::withoutMarks(SenEnglish);
    plain.erase(0, plain.find_first_not_of(u' '));
    (void)Label10(22).setCaption(plain);

    // 14. The edit panel's boxes.
    (void)Text3.setText(record.EnglishText);
    (void)Text4.setText(Label4.Caption());
    (void)Text5.setText(Text2.Text());

    // 15. A-B ends: the whole sentence is the span again.
    AbPressCount = 0;
    SenSpanStart = start;
    SenSpanEnd = end;
    if (Picture9.Visible()) (void)Picture9.setVisible(false);

    // 16, 17. The cover over the Chinese line, and its mask.
    (void)Picture7.setVisible(!Option2.Value());
    forms::Label& mask = Label10(26);
    (void)mask.setCaption(common::chineseMask(Label4.Caption()));
    (void)mask.setWidth(Label4.Width());
    (void)mask.setHeight(Label4.Height());

    // 18. The spelling box stands just below the Chinese line, empty.
    (void)Picture2.setTop(Label4.Top() + Label4.Height() + 30 * s + Frame2.Top());
    (void)Text1.setText(u"");

    // 19.
    if (!Option1.Value()) SenShow = false;

    // 20. The spelling target, the hint shown, the result hidden, the box down to its bottom line.
    (void)SenEnglishTextLabel.setCaption(Label10(22).Caption());
    (void)Picture10.setVisible(false);
    (void)Picture11.setVisible(true);
    (void)Picture2.setHeight(7305 * s - Picture2.Top());
}

// The sentence number a little further left from two digits on, and ending at the "句，" from three.
void Form1::placeSentenceNumber() {
    (void)Label7.setLeft(Label7.Width() > 110 * s
                             ? common::numberLeft(8450 * s, Label7.Width(), Label10(18).Left())
                             : 8490 * s);
}

// One label per token of the English text, flowed into lines right of the margin; the marks "☆" come
// off the captions and colour the word they follow (browse mode).
void Form1::layOutTokens() {
    for (int index : Label1.indexes())
        if (index != 0) (void)Label1.Unload(index);

    forms::Label& templ = Label1(0);
    const bool browse = Option1.Value();
    const std::vector<common::Token> tokens = common::splitTokens(SenEnglish);
    marked_.assign(tokens.size() + 1, false);

    std::vector<sentence::FlowToken> flow;
    flow.reserve(tokens.size());
    laidOutWhole_ = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (Label1.Load(index).failed()) {
            app().log("sentence window: the sentence has more tokens than labels; laid out cut short");
            break;
        }
        forms::Label& label = Label1(index);
        rt::Text caption(tokens[i].text);
        const bool hasMark = !tokens[i].isWord && caption.front() == kNewWordMark;
        if (hasMark) {
            std::erase(caption, kNewWordMark);
            if (index > 1) marked_[index - 1] = true;
        }
        (void)label.setCaption(caption);
        flow.push_back({label.Width(), label.Height(), tokens[i].isWord, caption.find(u'|') != rt::Text::npos,
                        i == 0 && common::isOpeningBlanks(caption)});
    }
    laidOutWhole_ = flow.size() == tokens.size();

    sentence::FlowRules rules;
    rules.templateLeft = templ.Left();
    rules.templateTop = templ.Top();
    rules.templateWidth = templ.Width();
    rules.templateHeight = templ.Height();
    rules.rightLimit = 9980 * s;
    rules.lineGap = 60 * s;
    rules.paragraphMarkWidth = Label10(24).Width();
    rules.liftFrom = 4329 * s;
    rules.lift = 170 * s;
    const std::vector<sentence::FlowPlace> places = sentence::flowTokens(flow, rules);

    if (!flow.empty()) {
        (void)Label10(6).setCaption(browse ? u"Ctrl+鼠标点击可以添加生词"
                                           : u"单击显示单词，双击或按F9显示整句");
        (void)Label3.setVisible(browse);
    }
    for (size_t i = 0; i < places.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        forms::Label& label = Label1(index);
        (void)label.Move(places[i].left, places[i].top);
        if (flow[i].isWord) {
            (void)label.setMousePointer(forms::vbCustom);
            if (browse) {
                paintWord(label, marked_[index]);
            } else {
                (void)label.setBackColor(kHiddenWord);
                (void)label.setForeColor(kHiddenWord);
            }
        }
        (void)label.setVisible(true);
    }
}

// A word in browse mode: white, black text or the new-word colour.
void Form1::paintWord(forms::Label& label, bool marked) {
    (void)label.setBackColor(kWhite);
    (void)label.setForeColor(marked ? Label3.ForeColor() : kBlack);
}

bool Form1::isMarked(int index) const {
    return index > 0 && static_cast<size_t>(index) < marked_.size() && marked_[static_cast<size_t>(index)];
}

void Form1::setMarked(int index, bool marked) {
    if (index <= 0 || static_cast<size_t>(index) >= marked_.size()) return;
    marked_[static_cast<size_t>(index)] = marked;
    forms::Label* label = Label1.at(index);
    if (label && Option1.Value() && label->MousePointer() == forms::vbCustom) paintWord(*label, marked);
}

} // namespace tavrimo
