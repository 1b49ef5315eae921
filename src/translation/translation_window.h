// Form15: the translation window. It shows the current lesson as a page of word labels (laid out by
// src/pagelayout/translation_page) in one of five modes: the source text, the contrast of English and
// Chinese, and three reveal modes in which the Chinese, the English or both stay hidden until clicked.
// It plays one sentence per request (a number icon, or the pointer over a hidden sentence in mode 5),
// shows a word card for any word, marks new words with Ctrl+click and shows a sentence's note.
//
// Sources: translation_window.cpp (controls and design, wiring), translation_window_open.cpp (the load,
// placement, the page, closing with the hand-back, the maximise toggle, reset, keys),
// translation_window_words.cpp (word clicks, reveal, marks, the word card, number icons, hover, page
// clicks), translation_window_tools.cpp (Chinese lines, overlays, strips, SelectNextSentence, the mode
// labels, the note and spelling box, the settings menu, scrolling, drags, focus).
#pragma once

#include "common/windowservices/page_window_design.h"
#include "dictionary/word_card.h"
#include "forms/forms.h"
#include "pagelayout/page_controls.h"

#include <vector>

namespace tavrimo {

class Program;

class Form15 : public forms::Form {
public:
    explicit Form15(Program& program);

    // ---- The page: the viewport, the page inside it and the number column at the page's left
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::PictureBox Picture7{this, u"Picture7"};
    forms::PictureBox Picture2{this, u"Picture2"};
    forms::ControlArray<forms::Label> Label1{this, u"Label1"}; // token and record labels
    forms::ControlArray<forms::Line> Line5{this, u"Line5"};    // their underlines
    forms::ControlArray<forms::Label> Label2{this, u"Label2"}; // Chinese lines
    forms::ControlArray<forms::Label> wil{this, u"wil"};       // overlays of the Chinese lines
    forms::ControlArray<forms::Image> Image3{this, u"Image3"}; // note icons
    forms::ControlArray<forms::Label> Label4{this, u"Label4"}; // sentence numbers
    forms::ControlArray<forms::Image> Image8{this, u"Image8"}; // number icons
    forms::ControlArray<forms::Label> Label7{this, u"Label7"}; // strips over the hidden English
    forms::Label Label8{this, u"Label8"};                      // the page heading

    // ---- The scroll bar beside the viewport
    forms::Image Image4{this, u"Image4"};   // track background
    forms::Image Image32{this, u"Image32"}; // track
    forms::Image Image14{this, u"Image14"}; // lower end of the track
    forms::Image Image33{this, u"Image33"}; // thumb
    forms::CommandButton Command32{this, u"Command32"};
    forms::CommandButton Command33{this, u"Command33"};

    // ---- The window's frame, title, mode labels and buttons
    forms::ControlArray<forms::Image> Image6{this, u"Image6"};             // top edge
    forms::ControlArray<forms::Image> Image7{this, u"Image7"};             // left edge
    forms::ControlArray<forms::Image> Image9{this, u"Image9"};             // bottom edge
    forms::ControlArray<forms::Image> Image10{this, u"Image10"};           // right edge
    forms::Image Image11{this, u"Image11"};                                // corners: bottom left,
    forms::Image Image12{this, u"Image12"};                                // bottom right,
    forms::Image Image13{this, u"Image13"};                                // top right
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"}; // 0 close, 1 minimise
    forms::CommandButton Command13{this, u"Command13"};                    // the settings menu
    forms::ControlArray<forms::Label> Label10{this, u"Label10"};           // mode labels
    forms::Label Label19{this, u"Label19"};                                // 重置
    forms::ControlArray<forms::Label> Label12{this, u"Label12"};           // fixed texts, measures
    forms::Frame Frame3{this, u"Frame3"};                                  // title strip

    // ---- The spelling and note box
    forms::PictureBox Picture3{this, u"Picture3"};
    forms::TextBox Text1{this, u"Text1"};
    forms::CommandButton Command5{this, u"Command5"};

    // ---- The key sink and the focus timer, on the window outside its visible area
    forms::ComboBox Combo1{this, u"Combo1"};
    forms::Timer Timer2{this, u"Timer2"};

    // ---- Holders outside the window (never seen): settings, the Chinese status line, tools
    forms::Frame Frame2{this, u"Frame2"};
    forms::Label Label9{this, u"Label9"};                      // plays per sentence
    forms::Label Label13{this, u"Label13"};                    // pause in seconds
    forms::CheckBox Check1{this, u"Check1"};                   // 自动进入下一句
    forms::CheckBox Check2{this, u"Check2"};                   // 中文:
    forms::CheckBox Check3{this, u"Check3"};                   // 显示生词
    forms::PictureBox Picture6{this, u"Picture6"};             // the new-word colour swatch
    forms::Label Label17{this, u"Label17"};                    // the Chinese status line
    forms::Label Label16{this, u"Label16"};                    // A-B state
    forms::CommandButton Command6{this, u"Command6"};          // A-B
    forms::CommandButton Command4{this, u"Command4"};          // 更多设置
    forms::ControlArray<forms::Image> Image1{this, u"Image1"}; // radio pictures
    forms::Timer Timer6{this, u"Timer6"};                      // repeat timer (never started)
    forms::Timer Timer1{this, u"Timer1"};
    forms::RichTextBox RichTextBox1{this, u"RichTextBox1"}; // the lesson text

    // ---- The word card (Picture4, Label11, Label5, Label3, WordChineseLabel, Label14, Label15,
    // WordClickPicture, LookLabel, Text5, Shape1)
    dictionary::WordCard WordCard;

    // ---- The window's values (they keep what the last opening left)
    int16_t CurrentMode = 0;
    bool AutoNext = false;
    bool CtrlDown = false;
    float ScreenScale = 1.0f;
    // The record label of the selected sentence; 0 for none.
    int CurrentSentenceIndex = 0;
    // The segment of the sentence last taken (seconds).
    double SenStart = 0;
    double SenEnd = 0;
    // The mode kept as the learner's preference (written into Form6.pu on close and maximise).
    int16_t PreferredMode = 0;
    // Whether the page holds the whole lesson text: only then does closing in mode 3 hand it back.
    bool PageWhole = false;

    // ---- Public procedures
    // The height in pixels of a taskbar at the bottom of the screen.
    int16_t GetTaskbarHeight();

private:
    void design() override;
    // The controls this window names apart from the other page window.
    common::PageWindowParts parts();
    void designPage();
    void designChrome();
    void designBox();
    void designHolders();
    void wire();

    // translation_window_open.cpp
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_QueryUnload(int& cancel, int unloadMode);
    void ApplyFonts();
    void PlaceWindow();
    void TakeSettings();
    forms::Color storedNewWordColor();
    void ShowTranslationText();
    void PaintMode();
    void Restack();
    void RebuildLessonText();
    void Command7_Click(int index);
    void ToggleMaximised();
    void Label19_Click();
    void Form_KeyDown(int& keyCode, int shift);
    void StopLessonAudio();
    void StorePreferredMode();

    // translation_window_words.cpp
    void Label1_MouseDown(int index);
    void Label1_MouseUp(int index, int button);
    void Label1_DblClick(int index);
    void Label1_MouseMove(int index);
    void RevealSentence(int index);
    void ShowOrHide(int from, bool show);
    void MarkWord(int index);
    void ShowWordCard(int index);
    void Image8_MouseDown(int index, int button);
    void Image8_MouseUp(int index, int button);
    void PageClick();
    void Picture7_MouseDown(int button);
    void ReadSegment(int recordIndex);
    void PlaySegment();

    // translation_window_tools.cpp
    void wireTools();
    void SelectNextSentence();
    void ShowSentenceNote();
    void Text1_Change();
    void CloseBox();
    void Label10_MouseUp(int index);
    void Label2_MouseDown(int index);
    void Label2_Click(int index);
    void wil_MouseDown(int index);
    void wil_Click(int index);
    void Label7_MouseDown(int index);
    void Label7_MouseUp(int index);
    void OpenLyWrite_Click();
    void FocusKeySink();

    // The page's labels
    int lastLabel() const;
    bool isRecordLabel(int index) const;
    // The record label that closes the sentence of label `index`; lastLabel() + 1 when none does.
    int RecordAfter(int index) const;
    void HideUnderlines();
    // Writes sentence `recordIndex` (its marks and note) into the lesson text at once.
    void SaveSentence(int recordIndex);
    void PlayPressSound();
    void PlayReleaseSound();

    common::PageScroller scroller();

    Program& program_;
    // Marks of the page.s labels.
    pagelayout::PageMarks marks_;
    // The records of the lesson text as the page has written them last, in page order.
    std::vector<rt::Text> records_;
    rt::Text pageHead_;
    rt::Text pageTail_;
    // The sentence whose note the box shows (0: the box is the spelling box).
    int noteSentence_ = 0;
    bool fillingBox_ = false;
};

} // namespace tavrimo
