// The word at the current mark on screen: ShowKeyWord, iot, and the timer that ends one reading of the
// word.
#include "common/stored_values.h"
#include "common/tokens.h"
#include "drill/drill_settings.h"
#include "drill/drill_window.h"
#include "drill/marked_words.h"
#include "drill/token_row.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

#include <algorithm>
#include <filesystem>

namespace tavrimo {

namespace {

constexpr int kMostReadings = 32767;

// The highlight colour of slot 7, read as a stored new-word colour: a text without a number, or one
// that names no colour, gives black.
rt::Color highlightColour(const Form6& main) {
    return common::storedNewWordColor(main.Label18(7).Caption());
}

} // namespace

// ---- ShowKeyWord

void Form12::ShowKeyWord() {
    Form6& main = program_.form6();
    const rt::Text kewen = main.kewen;
    const bool onMark = KeyStarPos >= 1 && KeyStarPos <= rt::Len(kewen) &&
                        kewen[static_cast<size_t>(KeyStarPos - 1)] == drill::kNewWordMark;

    // 1, 2. The word and the sentence record that holds its mark.
    const rt::Text word = onMark ? drill::wordBeforeMark(kewen, KeyStarPos) : rt::Text();
    const common::SentenceRecord record =
        onMark ? drill::recordAroundMark(kewen, KeyStarPos) : common::SentenceRecord{};

    // 3. The sentence's segment in the chosen voice.
    const auto span = main.Option3.Value() ? record.britishSpan() : record.americanSpan();
    main.SetSegment(span.start, span.end);

    // 4. The Chinese line: one line while it fits 6015, else a box of two lines.
    (void)Label2.setWordWrap(false);
    (void)Label2.setAutoSize(true);
    (void)Label2.setCaption(record.ChineseText);
    (void)Label4.setCaption(u"");
    (void)Label5.setCaption(u"");
    if (Label2.Width() > 6015 * s) {
        // Two lines of the font as the screen draws it: the design's 420 twips are two lines of 新宋体
        // 10.5; a face that stands in for it with a taller line keeps a gap between the lines.
        const float twoLines = 2 * Label2.Height();
        (void)Label2.setAutoSize(false);
        (void)Label2.setWordWrap(true);
        (void)Label2.setWidth(6015 * s);
        (void)Label2.setHeight(std::max(420 * s, twoLines));
    }

    // 5, 6. The word's entry: headword, phonetic and the meaning (or its mask); a word the dictionary
    // lacks shows itself.
    LookupKey = word;
    FindWord();
    if (lookup.found()) {
        (void)Label1.setCaption(lookup.headword());
        nys = lookup.meaning();
        (void)Label4.setCaption(u"[" + lookup.phonetic() + u"]");
        (void)Label4.setTop(Label1.Top() + Label1.Height() + 120 * s);
        (void)Label5.setTop(Label4.Top() + Label4.Height() + 210 * s);
        ShowMeaning();
    } else {
        (void)Label1.setCaption(word);
        nys.clear();
    }

    // 7, 8. The example sentence as a row of tokens, the Chinese line below it, the copy strip below
    // that (never lower than 7080).
    LayOutSentence(drill::sentenceForRow(record.EnglishText));
    const int last = Label3.UBound();
    (void)Label2.setTop(Label3(last).Top() + 430 * s);
    (void)Frame1.setTop(std::min(Label2.Top() + Label2.Height() + 170 * s, 7080 * s));

    // 9. The word with the next marked word, as a phrase of the dictionary.
    NextStarPos = onMark ? drill::nextMark(kewen, KeyStarPos) : 0;
    if (NextStarPos > 0) {
        (void)Text2.setText(drill::phraseTail(kewen, NextStarPos));
        LookupKey = Label1.Caption() + Text2.Text();
        FindWord();
        if (lookup.found()) {
            (void)Label1.setCaption(lookup.headword());
            nys = lookup.meaning();
            ShowMeaning();
            (void)Label4.setCaption(u"");
            const rt::Text secondWord = rt::Mid(Text2.Text(), 2);
            const rt::Color colour = highlightColour(main);
            for (int k : Label3.indexes())
                if (k > 0 && Label3(k).Caption() == secondWord) (void)Label3(k).setForeColor(colour);
        }
    }

    // 10. The loop's timers, off until the word has been read.
    (void)Text3.SetFocus();
    (void)Timer1.setInterval(common::repeatInterval(Label7.Caption()));
    (void)Timer2.setInterval(common::repeatInterval(Label9.Caption()));
    for (forms::Timer* timer : {&Timer1, &Timer2, &Timer4})
        (void)timer->setEnabled(false);

    // 11. How long a reading of the word lasts.
    MeasureWordAudio();

    // 12. A new cycle: the counters from 0, the word read, the box emptied, the sentence stopped.
    main.ResetPlayCounts();
    wPlayNum = 0;
    Command5_Click();
    (void)Text3.setText(u"");
    StopLessonAudio();
}

void Form12::FindWord() {
    dictionary::FindWord(program_.form6().ciku, LookupKey, lookup);
}

// The meaning in white, or its mask while the delayed meaning is on.
void Form12::ShowMeaning() {
    if (Check1.Value() == forms::vbChecked)
        MaskMeaning();
    else
        RevealMeaning();
}

// One label per token after the template; the tokens equal to the word (exactly) in the highlight
// colour. A sentence with more tokens than the control array holds shows the tokens that have labels
// (the row only shows the sentence; nothing is written back from it).
void Form12::LayOutSentence(rt::TextView sentence) {
    for (int k : Label3.indexes())
        if (k > 0) (void)Label3.Unload(k);

    const std::vector<common::Token> tokens = common::splitTokens(sentence);
    std::vector<drill::TokenBox> boxes;
    boxes.reserve(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        if (Label3.Load(k).failed()) {
            app().log("new-word drill: the example sentence has more tokens than labels; shown cut short");
            break;
        }
        forms::Label& label = Label3(k);
        (void)label.setCaption(rt::Text(tokens[i].text));
        boxes.push_back({label.Width(), label.Height(), tokens[i].isWord,
                         i == 0 && common::isOpeningBlanks(tokens[i].text)});
    }

    const forms::Label& pattern = Label3(0);
    const auto places = drill::layoutTokenRow({pattern.Width(), pattern.Height(), false},
                                              {pattern.Left(), pattern.Top()}, boxes, 7400 * s);
    const rt::Color colour = highlightColour(program_.form6());
    for (size_t i = 0; i < places.size(); ++i) {
        forms::Label& label = Label3(static_cast<int>(i) + 1);
        (void)label.Move(places[i].left, places[i].top);
        if (tokens[i].text == LookupKey) (void)label.setForeColor(colour);
        (void)label.setVisible(true);
    }
}

// How long one reading of the word lasts, from the size of its audio file. A file that cannot be
// measured (missing, or no file for the headword) leaves the size measured last.
void Form12::MeasureWordAudio() {
    if (auto audio = dictionary::wordAudioPath(Label1.Caption())) {
        if (auto file = program_.folder().resolve(*audio)) {
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(*file, ec);
            if (!ec) (void)Text4.setText(rt::CStr(static_cast<int64_t>(bytes)));
        }
    }
    std::optional<std::uintmax_t> measured;
    if (rt::IsNumeric(Text4.Text())) measured = static_cast<std::uintmax_t>(rt::Val(Text4.Text()));
    (void)Timer4.setInterval(drill::wordReadingInterval(measured));
}

// ---- iot

void Form12::iot() {
    ShowKeyWord();

    // A phrase found with the next marked word: its mark counts as done.
    if (lookup.found() && NextStarPos > 0) {
        KeyStarPos = NextStarPos;
        setMark(static_cast<int>(rt::RoundHalfEven(rt::Val(mark()))) + 1);
    }
    PlaceCounter();

    const bool last = rt::Val(mark()) == rt::Val(Label11.Caption());
    if (!last) {
        (void)Command1.setCaption(u"下一词");
    } else if (program_.form6().Check2.Value() != forms::vbUnchecked) {
        (void)Command1.setCaption(u"下一课");
    } else {
        (void)SenTipPicture.setVisible(false);
        (void)Command1.setCaption(u"首词");
    }
}

// ---- One reading of the word is over: the word decision follows after the word pause.

void Form12::Timer4_Timer() {
    (void)Timer4.setEnabled(false);
    (void)Timer1.setEnabled(true);
    wPlayNum = std::min(wPlayNum + 1, kMostReadings);
}

} // namespace tavrimo
