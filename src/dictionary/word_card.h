// WordCard: the word card that the sentence, full-text and translation windows pop up for a word, with
// its meaning editor and its links. One component, hosted by each of those windows: it owns the card's
// controls, made on the host window under the host's names (so they are the host's controls, reachable
// as Form1.Label16 or Form2.Label11), and the host's card state (the lookup, LastCardWord, ...).
//
// A host
// - constructs the card as a member after its own controls:
//       dictionary::WordCard card{this, program.session(), dictionary::kSentenceCard, s};
// - calls card.design() from its design step and card.publish(...) from its constructor, so that its
//   public variables and bmr are reachable by name;
// - fills the card for its word label i with FillWordCard(w, i, Label1) and places it (the placement
//   helpers of card_layout.h say where), hides it with hide(), and commits an open meaning editor before
//   the window unloads (commitEditor()).
#pragma once

#include "dictionary/card_layout.h"
#include "dictionary/dictionary.h"
#include "forms/forms.h"

#include <span>

namespace tavrimo {
class StudySession;
}

namespace tavrimo::dictionary {

// How one window's card differs from the others'.
struct WordCardDesign {
    // Names of the controls on the host.
    const char16_t* card; // the card box (WordCard)
    const char16_t* headword;
    const char16_t* phonetic;
    const char16_t* meaning; // the whole-meaning label, never shown
    const char16_t* editor;  // the meaning edit box
    // The headword label's Top, Width and Height, the phonetic label's Width and Height, and LookLabel's
    // Left in its panel (twips at 96 dpi).
    float headwordTop;
    float headwordWidth;
    float headwordHeight;
    float phoneticWidth;
    float phoneticHeight;
    float noteLabelLeft;
    // The word audio starts as soon as the headword is known, before the phrase lookups (the sentence
    // window), or after them (the full-text and translation windows).
    bool audioBeforePhrase;
    // A press on the card's background drags it within the window.
    bool draggable;
};

inline constexpr WordCardDesign kSentenceCard{.card = u"Picture1",
                                              .headword = u"Label16",
                                              .phonetic = u"Label5",
                                              .meaning = u"Label9",
                                              .editor = u"Text6",
                                              .headwordTop = 98,
                                              .headwordWidth = 1965,
                                              .headwordHeight = 315,
                                              .phoneticWidth = 2685,
                                              .phoneticHeight = 255,
                                              .noteLabelLeft = 0,
                                              .audioBeforePhrase = true,
                                              .draggable = false};
inline constexpr WordCardDesign kFullTextCard{.card = u"Picture4",
                                              .headword = u"Label11",
                                              .phonetic = u"Label5",
                                              .meaning = u"Label3",
                                              .editor = u"Text5",
                                              .headwordTop = 90,
                                              .headwordWidth = 2070,
                                              .headwordHeight = 315,
                                              .phoneticWidth = 1965,
                                              .phoneticHeight = 345,
                                              .noteLabelLeft = -15,
                                              .audioBeforePhrase = false,
                                              .draggable = true};
inline constexpr WordCardDesign kTranslationCard = kFullTextCard;

inline constexpr std::u16string_view kNotFound = u"<没找到!>";

class WordCard {
public:
    // `screenScale` is the host's screen scale, read at every use (the host sets it as it loads).
    WordCard(forms::Form* host, StudySession& session, const WordCardDesign& design,
             const float& screenScale);

    // The card's controls, named as the design names them on the host.
    forms::PictureBox box;                              // the card (WordCard)
    forms::Label Headword;                              // Label16 / Label11
    forms::Label Phonetic;                              // Label5
    forms::Label Meaning;                               // Label9 / Label3
    forms::ControlArray<forms::Label> WordChineseLabel; // the meaning parts; 0 is the template
    forms::Label Label14;                               // the phrase
    forms::Label Label15;                               // the phrase's meaning
    forms::PictureBox WordClickPicture;                 // the inflection-note panel
    forms::Label LookLabel;                             // the inflection note
    forms::TextBox Editor;                              // Text6 / Text5
    forms::Shape Shape1;                                // the frame

    // The window's card state.
    rt::Text LastCardWord;
    rt::Text CardAudioWord;
    rt::Text LookupWord;
    LookupState lookup;
    float MeaningWrapLimit = 0;
    int16_t MeaningPartCount = 0;

    // The card's design; the host's design step calls it at every load (the card starts hidden, off the
    // window, and LastCardWord empty).
    void design();
    // Registers the card's public variables and bmr with the host: reg(name, member), proc(name, fn).
    template <class RegisterVariable, class RegisterProcedure>
    void publish(RegisterVariable&& reg, RegisterProcedure&& proc) {
        reg(u"LastCardWord", LastCardWord);
        reg(u"CardAudioWord", CardAudioWord);
        reg(u"LookupWord", LookupWord);
        reg(u"EntryPos", lookup.EntryPos);
        reg(u"EntryText", lookup.EntryText);
        reg(u"OpenBracketPos", lookup.OpenBracketPos);
        reg(u"CloseBracketPos", lookup.CloseBracketPos);
        reg(u"MeaningWrapLimit", MeaningWrapLimit);
        reg(u"MeaningPartCount", MeaningPartCount);
        proc(u"bmr", [this] { bmr(); });
    }

    // Fills the card for the word w, whose label is labels(i); the captions of labels(i + 1) to
    // labels(i + 4) that exist are the phrase context. The card is left filled, sized and visible, and the
    // word audio started; the caller places it.
    void FillWordCard(rt::TextView w, int i, const forms::ControlArray<forms::Label>& labels);
    // The same with the phrase context given: the captions of the labels that follow the word (at most
    // four are read).
    void FillWordCard(rt::TextView w, std::span<const rt::Text> following);

    // Lays the whole-meaning label's caption out into the parts under MeaningWrapLimit and places the
    // phrase labels under them.
    void bmr();

    // Hides the card (an open meaning editor commits first, as it loses the focus).
    void hide();
    void moveTo(const CardPosition& at);
    // Moves the card beside the mouse pointer on the host window (placeAtPointer), kept inside the
    // window with clampToWindow.
    void moveToPointer(bool clampToWindow);
    // Commits the meaning editor when it is open (a host calls it before its window unloads).
    void commitEditor();

private:
    void designLabels(float s);
    void playWordAudio();
    void fitCard();
    void showNote(rt::TextView w);
    float scale() const { return screenScale_; }

    // The meaning editor.
    void Meaning_Click(int index);
    void Editor_LostFocus();
    void changeMeaning(rt::TextView oldRecord, rt::TextView newRecord);
    // The links.
    void Headword_Click();
    void Phrase_Click();
    void Phonetic_Click();
    void LookLabel_Click();
    void openDictionaryPage(rt::TextView word);
    void Box_MouseDown();

    forms::Form& host_;
    StudySession& session_;
    const WordCardDesign& design_;
    const float& screenScale_;
    // The card shows a record of the dictionary (not the not-found text, not a phrase that took the
    // card): only then is there a record for the meaning editor to change.
    bool showsRecord_ = false;
    bool committing_ = false;
};

} // namespace tavrimo::dictionary
