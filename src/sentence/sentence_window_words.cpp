// The word click in the sentence window: a press on a token label plays the click sound and hides the
// word card; the release marks the word (Ctrl in browse mode), opens its card (browse mode, or the
// right button in recall mode) or shows and hides it (the left button in recall mode).
#include "dictionary/card_layout.h"
#include "program/program.h"
#include "sentence/sentence_rules.h"
#include "sentence/sentence_window.h"

namespace tavrimo {

namespace {

using sentence::kBlack;
using sentence::kHiddenWord;
using sentence::kNewWordMark;
using sentence::kWhite;

bool isWordLabel(const forms::Label& label) {
    return label.MousePointer() == forms::vbCustom;
}

} // namespace

void Form1::wireWordClick() {
    WordCard.publish([this](auto name, auto& member) { variable(name, member); },
                     [this](auto name, auto fn) { procedure(name, fn); });
    Label1.onMouseDown([this](int, int, int, float, float) { Label1_MouseDown(); });
    Label1.onMouseUp([this](int index, int button, int, float, float) { Label1_MouseUp(index, button); });
}

// Any press, any button, any label.
void Form1::Label1_MouseDown() {
    program_.media().playEffect(u"\\soundeffect\\moudown.wav");
    HideWordCard();
}

// Three exclusive actions, tested in this order.
void Form1::Label1_MouseUp(int index, int button) {
    forms::Label* label = Label1.at(index);
    if (!label) return;
    const bool browse = Option1.Value();
    if (browse && CtrlDown) {
        markWord(index);
        return;
    }
    if (CtrlDown || !isWordLabel(*label)) return;
    if (browse || button == forms::vbRightButton) {
        showWordCard(index);
    } else if (button == forms::vbLeftButton) {
        revealWord(index);
    }
}

// The mark of a word goes on or off, and the sentence with every mark is written into the lesson text;
// the edit panel's English box shows the sentence as it now stands, so that its "确定" never writes back
// a text without the mark. The sentence is rebuilt from its labels, so one laid out cut short is left
// as it is.
void Form1::markWord(int index) {
    const rt::Text& caption = Label1(index).Caption();
    if (caption.empty()) return;
    const char16_t last = rt::LCase(caption.substr(caption.size() - 1)).front();
    if (last < u'a' || last > u'z') return; // a separator marks nothing
    if (!laidOutWhole_) {
        app().log("sentence window: no mark in a sentence laid out cut short");
        return;
    }
    setMarked(index, !isMarked(index));

    rt::Text english;
    for (int k : Label1.indexes()) {
        if (k == 0) continue;
        english += Label1(k).Caption();
        if (isMarked(k)) english += kNewWordMark;
    }
    SenEnglish = std::move(english);
    (void)SaveSen();
    (void)Text3.setText(SenEnglish);
}

// Recall mode: the word is shown or hidden again; SenShow tells whether no word is hidden now.
void Form1::revealWord(int index) {
    forms::Label& label = Label1(index);
    if (label.ForeColor() == kBlack) {
        (void)label.setForeColor(kHiddenWord);
        (void)label.setBackColor(kHiddenWord);
    } else {
        (void)label.setForeColor(kBlack);
        (void)label.setBackColor(kWhite);
    }
    SenShow = noWordHidden();
}

// The card diagonally below and right of the word, on the word's left near the window's right edge.
void Form1::showWordCard(int index) {
    forms::Label& word = Label1(index);
    WordCard.FillWordCard(word.Caption(), index, Label1);
    const dictionary::Box wordBox{word.Left(), word.Top(), word.Width(), word.Height()};
    WordCard.moveTo(dictionary::placeBesideWord(wordBox, WordCard.box.Width(), Width(), s));
}

} // namespace tavrimo
