// The word card: its design, its filling, its layout, the meaning editor and the links.
#include "dictionary/word_card.h"

#include "common/windowservices/drag_window.h"
#include "program/study_session.h"

#include <algorithm>

namespace tavrimo::dictionary {

namespace {

constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
constexpr rt::Color kFrameGrey = rt::RGB(64, 64, 64);
constexpr rt::Color kNoteGrey = rt::RGB(0x19, 0x19, 0x19);
constexpr float kCardWidth = 1918;

template <class C> void cardFont(C& control) {
    control.setFontName(u"新宋体");
    control.setFontSize(9);
}

} // namespace

WordCard::WordCard(forms::Form* host, StudySession& session, const WordCardDesign& design,
                   const float& screenScale)
    : box(host, design.card), Headword(host, design.headword), Phonetic(host, design.phonetic),
      Meaning(host, design.meaning), WordChineseLabel(host, u"WordChineseLabel"), Label14(host, u"Label14"),
      Label15(host, u"Label15"), WordClickPicture(host, u"WordClickPicture"), LookLabel(host, u"LookLabel"),
      Editor(host, design.editor), Shape1(host, u"Shape1"), host_(*host), session_(session), design_(design),
      screenScale_(screenScale) {
    WordChineseLabel.onClick([this](int index) { Meaning_Click(index); });
    Editor.onLostFocus([this] { Editor_LostFocus(); });
    Headword.onClick([this] { Headword_Click(); });
    Label14.onClick([this] { Phrase_Click(); });
    Phonetic.onClick([this] { Phonetic_Click(); });
    LookLabel.onClick([this] { LookLabel_Click(); });
    if (design_.draggable) box.onMouseDown([this](int, int, float, float) { Box_MouseDown(); });
}

// ---- Design

void WordCard::design() {
    // The card's controls start from their design at every load, so the first card after a load must
    // not take the same-word shortcut to texts that are gone.
    LastCardWord.clear();

    // The card: white, borderless, hidden and outside the window until a click places it.
    box.Move(-3000, -3000, kCardWidth, 1167);
    box.setBorderStyle(0);
    box.setBackColor(kWhite);
    box.setVisible(false);

    for (forms::Control* child : std::initializer_list<forms::Control*>{
             &Headword, &Phonetic, &Meaning, &Label14, &Label15, &WordClickPicture, &Editor, &Shape1})
        (void)child->setContainer(box);

    Headword.Move(150, design_.headwordTop, design_.headwordWidth, design_.headwordHeight);
    Headword.setBackStyle(0);
    Headword.setFontName(u"Times New Roman");
    Headword.setFontSize(14.25f);
    Headword.setForeColor(0);
    Headword.setMousePointer(forms::vbCustom);
    Headword.setCaption(u"");

    Phonetic.Move(150, 480, design_.phoneticWidth, design_.phoneticHeight);
    Phonetic.setBackStyle(0);
    Phonetic.setFontName(u"pron");
    Phonetic.setFontSize(9.75f);
    Phonetic.setFontBold(true);
    Phonetic.setForeColor(0);
    Phonetic.setMousePointer(forms::vbCustom);
    Phonetic.setCaption(u"");

    Meaning.Move(150, 840, 1650, 180);
    cardFont(Meaning);
    Meaning.setCaption(u"");
    Meaning.setVisible(false);

    forms::Label& part = WordChineseLabel.design(0);
    (void)part.setContainer(box);
    cardFont(part);
    part.setBackStyle(0);
    part.setForeColor(0);
    part.setMousePointer(forms::vbIbeam);
    part.setCaption(u"w");
    part.setAutoSize(true);
    part.Move(60, 840, 90, 180);
    part.setVisible(false);

    for (forms::Label* phrase : {&Label14, &Label15}) {
        phrase->setBackStyle(0);
        cardFont(*phrase);
        phrase->setForeColor(0);
        phrase->setCaption(u"");
        phrase->setAutoSize(true);
    }
    Label14.Move(150, 1110);
    Label14.setMousePointer(forms::vbCustom);
    Label15.Move(150, 1320);

    WordClickPicture.Move(90, 1110, 1000, 270);
    WordClickPicture.setBorderStyle(0);
    WordClickPicture.setBackColor(kWhite);
    WordClickPicture.setVisible(false);
    (void)LookLabel.setContainer(WordClickPicture);
    LookLabel.setBackStyle(0);
    cardFont(LookLabel);
    LookLabel.setForeColor(kNoteGrey);
    LookLabel.setToolTipText(u"点击查看详细说明");
    LookLabel.setMousePointer(forms::vbCustom);
    LookLabel.setCaption(u"");
    LookLabel.setAutoSize(true);
    LookLabel.Move(design_.noteLabelLeft, 0);

    Editor.Move(150, 840, 1650, 180);
    Editor.setBorderStyle(0);
    Editor.setBackColor(kWhite);
    Editor.setForeColor(0);
    Editor.setMultiLine(true);
    cardFont(Editor);
    Editor.setText(u"");
    Editor.setVisible(false);

    Shape1.Move(0, 0, kCardWidth, 1167);
    Shape1.setBorderColor(kFrameGrey);

    // The card lies over the window's panels.
    box.ZOrder(0);
}

// ---- Filling

void WordCard::FillWordCard(rt::TextView w, int i, const forms::ControlArray<forms::Label>& labels) {
    std::vector<rt::Text> following;
    for (int k = i + 1; k <= i + 4 && k <= forms::ControlArrayBase::kMaxIndex; ++k) {
        const forms::Label* label = labels.at(k);
        if (!label) break;
        following.push_back(label->Caption());
    }
    FillWordCard(w, following);
}

void WordCard::FillWordCard(rt::TextView w, std::span<const rt::Text> following) {
    const float s = scale();
    const DictionaryStore& ciku = session_.dictionary();

    // 1. Hide the card.
    hide();

    // 2. The same word again keeps every text of the last filling.
    const bool sameWord = (w == LastCardWord);
    if (!sameWord) {
        // 3. The card of a word that is not in the dictionary.
        (void)Headword.setCaption(rt::Text(w));
        (void)Phonetic.setCaption(u"");
        (void)Meaning.setCaption(rt::Text(kNotFound));
        (void)box.setWidth(kCardWidth * s);
        showsRecord_ = false;

        // 4. The lookup. A record without "]" after its "[" has no phonetic to show.
        LookupWord = rt::Text(w);
        FindWord(ciku, LookupWord, lookup);
        if (lookup.found()) {
            (void)Meaning.setCaption(lookup.meaning());
            if (lookup.OpenBracketPos > 0 && lookup.CloseBracketPos > lookup.OpenBracketPos)
                (void)Phonetic.setCaption(u"[" + lookup.phonetic() + u"]");
            if (lookup.OpenBracketPos > 0) (void)Headword.setCaption(lookup.headword());
            // The editor rebuilds the record from the headword, the phonetic and the meaning: that is the
            // record only when its brackets are in order.
            showsRecord_ = lookup.OpenBracketPos > 0 && lookup.CloseBracketPos > lookup.OpenBracketPos;
        }

        // 5. The word audio's stem.
        CardAudioWord = Headword.Caption();
        if (design_.audioBeforePhrase) playWordAudio();

        // 6. The phrase that begins at the word.
        (void)Label14.setCaption(u"");
        (void)Label15.setCaption(u"");
        const PhraseMatch phrase = FindPhrase(ciku, Headword.Caption(), w, following);
        if (phrase.found()) {
            (void)Label14.setCaption(phrase.headword);
            (void)Label15.setCaption(phrase.meaning);
        }

        // 7.
        LastCardWord = rt::Text(w);
    }

    // 8. The word audio, when it has not started yet.
    if (sameWord || !design_.audioBeforePhrase) playWordAudio();

    // 10. A phrase takes the card of a word that is not in the dictionary.
    if (Meaning.Caption() == kNotFound && !Label14.Caption().empty()) {
        (void)Headword.setCaption(Label14.Caption());
        (void)Meaning.setCaption(Label15.Caption());
        LastCardWord = Label14.Caption();
        (void)Label14.setCaption(u"");
        (void)Label15.setCaption(u"");
        (void)box.setWidth(kCardWidth * s);
        showsRecord_ = false;
    }

    // 12. The inflection note, for a word shown under another headword. When none of the note's rows
    // applies (a base form found by the "ly" rule, a phrase that took the card) there is nothing to
    // explain and no note is shown.
    (void)WordClickPicture.setVisible(false);
    if (rt::LCase(w) != rt::LCase(Headword.Caption())) {
        if (auto row = inflectionRow(w, Meaning.Caption())) {
            (void)LookLabel.setCaption(inflectionNote(*row, w));
            (void)WordClickPicture.setVisible(true);
        }
    }

    // 13. The meaning editor holds the meaning shown.
    (void)Editor.setText(Meaning.Caption());

    // 9, 12, 13, 14. The layout, the card's size, the note's place, the editor's size and the frame.
    fitCard();

    // 11.
    (void)box.setVisible(true);
}

void WordCard::playWordAudio() {
    if (auto path = wordAudioPath(CardAudioWord)) session_.playShortSound(*path);
}

// ---- Layout

void WordCard::bmr() {
    const float s = scale();
    const rt::Text caption = Meaning.Caption();
    const int n = std::min(rt::Len(caption), forms::ControlArrayBase::kMaxIndex);

    for (int k : WordChineseLabel.indexes())
        if (k >= 1) (void)WordChineseLabel(k).setVisible(false);
    for (int k = std::max(WordChineseLabel.UBound(), 0) + 1; k <= n; ++k)
        (void)WordChineseLabel.Load(k);

    std::vector<Extent> extents;
    extents.reserve(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
        forms::Label& part = WordChineseLabel(k);
        (void)part.setCaption(rt::Mid(caption, k, 1));
        extents.push_back({part.Width(), part.Height()});
    }
    MeaningPartCount = static_cast<int16_t>(n);

    const forms::Label& templ = WordChineseLabel(0);
    const MeaningLayout layout =
        layOutMeaning({templ.Left(), templ.Top(), templ.Width(), templ.Height()}, rt::Left(caption, n),
                      extents, MeaningWrapLimit, Label14.Height(), s);
    for (int k = 1; k <= n; ++k) {
        forms::Label& part = WordChineseLabel(k);
        const Box& at = layout.parts[static_cast<size_t>(k - 1)];
        (void)part.Move(at.left, at.top);
        (void)part.setVisible(true);
    }
    (void)Label14.setTop(layout.phraseTop);
    (void)Label15.setTop(layout.phraseMeaningTop);
}

// FitCardToMeaning, FitCardToNote when the note is shown, the editor's size and the frame.
void WordCard::fitCard() {
    const float s = scale();
    MeaningWrapLimit = 1800 * s;
    bmr();

    CardFitInput in;
    in.s = s;
    const forms::Label& templ = WordChineseLabel(0);
    in.templatePart = {templ.Left(), templ.Top(), templ.Width(), templ.Height()};
    in.meaning = rt::Left(Meaning.Caption(), MeaningPartCount);
    for (int k = 1; k <= MeaningPartCount; ++k)
        in.parts.push_back({WordChineseLabel(k).Width(), WordChineseLabel(k).Height()});
    in.cardWidth = box.Width();
    in.phraseShown = !Label14.Caption().empty();
    in.phraseHeight = Label14.Height();
    in.phraseMeaningHeight = Label15.Height();
    in.phraseLeft = Label14.Left();
    in.phraseWidth = std::max(Label14.Width(), Label15.Width());
    if (WordClickPicture.Visible()) in.noteWidth = LookLabel.Width();
    in.noteLeft = WordClickPicture.Left();
    in.noteHeight = WordClickPicture.Height();
    in.editorLeft = Editor.Left();
    const CardFit fit = dictionary::fitCard(in);

    if (fit.wrapLimit != MeaningWrapLimit) {
        MeaningWrapLimit = fit.wrapLimit;
        bmr();
    }
    (void)box.setWidth(fit.cardWidth);
    (void)box.setHeight(fit.cardHeight);
    if (in.noteWidth) {
        (void)WordClickPicture.setWidth(fit.noteWidth);
        (void)WordClickPicture.setTop(fit.noteTop);
    }
    if (MeaningPartCount > 0) {
        (void)Editor.setWidth(std::max(fit.editorWidth, 0.0f));
        (void)Editor.setHeight(std::max(fit.editorHeight, 0.0f));
    }
    (void)Shape1.Move(0, 0, box.Width(), box.Height());
}

// ---- Showing and hiding

void WordCard::hide() {
    (void)box.setVisible(false);
    // A hidden editor that kept the focus (its window was not visible) has not committed yet.
    commitEditor();
}

void WordCard::moveTo(const CardPosition& at) {
    (void)box.Move(at.left, at.top);
}

void WordCard::moveToPointer(bool clampToWindow) {
    const float s = scale();
    int x = 0;
    int y = 0;
    host_.screen().cursorPx(x, y);
    const float pointerX = static_cast<float>(x) * 15 * s - host_.Left();
    const float pointerY = static_cast<float>(y) * 15 * s - host_.Top();
    moveTo(placeAtPointer(pointerX, pointerY, box.Width(), box.Height(), host_.Width(), host_.Height(), s,
                          clampToWindow));
}

// ---- The meaning editor

void WordCard::Meaning_Click(int) {
    // Only a record of the dictionary can take a new meaning: not the not-found text, not a phrase
    // that took the card.
    if (!showsRecord_) return;
    (void)Editor.setVisible(true);
    (void)Editor.SetFocus();
    (void)Editor.setSelStart(0);
    (void)Editor.setSelLength(rt::Len(Meaning.Caption()));
}

void WordCard::commitEditor() {
    if (Editor.Visible()) Editor_LostFocus();
}

void WordCard::Editor_LostFocus() {
    if (committing_ || !Editor.Visible()) return;
    committing_ = true;
    const rt::Text before = Meaning.Caption();
    const rt::Text typed = Editor.Text();
    const bool edited = typed != before;
    if (edited) {
        const rt::Text stored = storableMeaning(typed);
        const rt::Text record = Headword.Caption() + Phonetic.Caption();
        changeMeaning(record + before, record + stored);
        (void)Meaning.setCaption(stored);
        (void)Editor.setText(stored);
    }
    (void)Editor.setVisible(false);
    // The card shows the new meaning at once, sized for it.
    if (edited) fitCard();
    committing_ = false;
}

// The record changes in the dictionary, which is written at once; a failed write is reported and the
// change stays in the program (the close tries it again).
void WordCard::changeMeaning(rt::TextView oldRecord, rt::TextView newRecord) {
    if (!session_.dictionary().changeEntry(oldRecord, newRecord)) return;
    if (sys::Result saved = session_.saveDictionary(); !saved) {
        session_.log("dictionary not written: " + saved.error());
        host_.MsgBox(u"词典文件 dkl.ocb 没有保存成功，您的修改仍保留在程序中。\r\n请检查磁盘空间和文件权限。",
                     forms::vbExclamation, u"提示");
    }
}

// ---- The links

void WordCard::openDictionaryPage(rt::TextView word) {
    const std::string page = dictionaryPageUrl(word);
    if (page.empty()) return;
    (void)sys::shellOpen(std::string_view(page));
}

void WordCard::Headword_Click() {
    openDictionaryPage(Headword.Caption());
}

void WordCard::Phrase_Click() {
    openDictionaryPage(Label14.Caption());
}

void WordCard::Phonetic_Click() {
    session_.showPhoneticChart();
}

void WordCard::LookLabel_Click() {
    if (auto page = session_.folder().resolve(u"\\word.htm"))
        (void)sys::shellOpen(std::string_view(page->native()));
}

void WordCard::Box_MouseDown() {
    common::DragWindow(box);
}

} // namespace tavrimo::dictionary
