// Form2: the full-text window. It shows the whole current lesson as a scrolled page of clickable word
// labels (the lesson page, src/pagelayout) in one of four study modes, and plays it sentence by sentence
// with repeats, a pause, automatic advance into the next sentence and the next lesson, the Chinese line
// of the current sentence, sentence notes, a free-spelling box, its settings panel and menu.
//
// Sources: fulltext_window.cpp (controls and design), fulltext_window_open.cpp (the load, placement,
// side texts, the page, closing, keys and the maximise toggle), fulltext_window_playback.cpp (the
// sentence cycle, number icons, A-B), fulltext_window_settings.cpp (the settings panel and menu, modes),
// fulltext_window_tools.cpp (the Chinese line, notes, spelling box, scrolling, panel drags),
// fulltext_window_words.cpp (the word click). The word card is the dictionary's WordCard, hosted here:
// its controls are this window's Picture4, Label11, Label5, Label3, WordChineseLabel, Label14, Label15,
// WordClickPicture, LookLabel, Text5 and Shape1.
#pragma once

#include "common/windowservices/page_window_design.h"
#include "dictionary/word_card.h"
#include "forms/forms.h"
#include "pagelayout/page_controls.h"
#include "pagelayout/page_text.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrimo {

class Program;

class Form2 : public forms::Form {
public:
    explicit Form2(Program& program);

    // ---- The page: the viewport, the page inside it and the column at the page's left
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::PictureBox Picture6{this, u"Picture6"};
    forms::PictureBox Picture2{this, u"Picture2"};
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};   // token and record labels
    forms::ControlArray<forms::Line> Line5{this, u"Line5"};      // their underlines
    forms::ControlArray<forms::Frame> Frame1{this, u"Frame1"};   // masks over paragraph bars
    forms::ControlArray<forms::Label> Label2{this, u"Label2"};   // Chinese lines
    forms::ControlArray<forms::Label> Label4{this, u"Label4"};   // sentence numbers
    forms::ControlArray<forms::Image> Image8{this, u"Image8"};   // number icons
    forms::ControlArray<forms::Image> Image3{this, u"Image3"};   // note icons
    forms::ControlArray<forms::Image> Image2{this, u"Image2"};   // lesson pictures
    forms::ControlArray<forms::Label> Label7{this, u"Label7"};   // reveal strips
    forms::ControlArray<forms::Label> Label18{this, u"Label18"}; // speaker names
    forms::Label Label8{this, u"Label8"};                        // the page heading

    // ---- The scroll bar beside the viewport
    forms::Image Image5{this, u"Image5"};   // track background
    forms::Image Image32{this, u"Image32"}; // track
    forms::Image Image14{this, u"Image14"}; // lower end of the track
    forms::Image Image33{this, u"Image33"}; // thumb
    forms::CommandButton Command32{this, u"Command32"};
    forms::CommandButton Command33{this, u"Command33"};

    // ---- The window's frame and buttons
    forms::ControlArray<forms::Image> Image6{this, u"Image6"};             // top edge
    forms::ControlArray<forms::Image> Image7{this, u"Image7"};             // left edge
    forms::ControlArray<forms::Image> Image9{this, u"Image9"};             // bottom edge
    forms::ControlArray<forms::Image> Image10{this, u"Image10"};           // right edge
    forms::Image Image11{this, u"Image11"};                                // corners: bottom left,
    forms::Image Image12{this, u"Image12"};                                // bottom right,
    forms::Image Image13{this, u"Image13"};                                // top right
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"}; // 0 close, 1 minimise
    forms::CommandButton Command13{this, u"Command13"};                    // help
    forms::CommandButton Command4{this, u"Command4"};                      // 设置
    forms::ControlArray<forms::Label> Label10{this, u"Label10"};           // mode choice
    forms::Label Label16{this, u"Label16"};                                // A-B state
    forms::ControlArray<forms::Label> Label12{this, u"Label12"};           // fixed texts
    forms::Frame Frame3{this, u"Frame3"};                                  // title strip

    // ---- The Chinese line under the page
    forms::Image Image4{this, u"Image4"};
    forms::Label tla{this, u"tla"};
    forms::Label Label17{this, u"Label17"};

    // ---- Panels: settings, note box, word card, spelling box
    forms::PictureBox Picture5{this, u"Picture5"};
    forms::CommandButton Command3{this, u"Command3"};
    forms::Label Label9{this, u"Label9"};    // plays per sentence
    forms::Label Label13{this, u"Label13"};  // pause in seconds
    forms::CheckBox Check3{this, u"Check3"}; // 显示生词
    forms::Label Labelcol{this, u"Labelcol"};
    forms::CheckBox Check1{this, u"Check1"}; // 自动进入下一句
    forms::PictureBox Picture8{this, u"Picture8"};
    forms::PictureBox Picture3{this, u"Picture3"};
    forms::TextBox Text1{this, u"Text1"};
    forms::CommandButton Command5{this, u"Command5"};
    forms::PictureBox Picture7{this, u"Picture7"};
    forms::TextBox Text4{this, u"Text4"};

    // ---- Hidden tools outside the visible window
    forms::Frame Frame2{this, u"Frame2"};
    forms::CheckBox Check2{this, u"Check2"};            // 中文:
    forms::ComboBox Combo1{this, u"Combo1"};            // the key sink
    forms::CommandButton Command6{this, u"Command6"};   // A-B
    forms::CommandButton Command9{this, u"Command9"};   // the speaker-name step
    forms::CommandButton Command12{this, u"Command12"}; // sentence numbers or icons
    forms::RichTextBox RichTextBox3{this, u"RichTextBox3"};
    forms::RichTextBox RichTextBox4{this, u"RichTextBox4"};
    forms::Label pn{this, u"pn"};
    forms::TextBox Text3{this, u"Text3"};
    forms::RichTextBox RichTextBox1{this, u"RichTextBox1"}; // the lesson text

    forms::Timer Timer1{this, u"Timer1"}; // A-B loop
    forms::Timer Timer2{this, u"Timer2"}; // focus to the key sink
    forms::Timer Timer6{this, u"Timer6"}; // repeat timer

    // ---- Public variables
    forms::Value AllLastLeft;
    forms::Value AllLastTop;

    // The window's values (they keep what the last opening left).
    int16_t StudyMode = 0;
    bool AutoNext = false;
    bool CtrlDown = false;
    float ScreenScale = 1.0f;
    // The sentence cycle.
    int CurrentSen = 0;
    double SenStart = 0;
    double SenEnd = 0;
    int AbState = 0;
    double AbPointA = 0;
    double AbPointB = 0;
    // The running values of the page layout.
    int LabelIndex = 0;
    int MaskCount = 0;
    int FlagPos = 0;
    float WidestName = 0;
    int NameStart = 0;
    int NameEnd = 1;
    int NameLabelCount = 0;
    int PictureCount = 0;
    // Whether the page holds the whole lesson text: only then does closing hand it back whole (from any
    // other page only its whole sentences go back, one by one).
    bool PageWhole = false;

    // ---- The word card (Picture4 and its controls) and the card's state
    dictionary::WordCard WordCard;

    // ---- Public procedures
    // Shows the main window, stores slots 0 to 5, stops the lesson audio, keeps the place and unloads.
    void ExitAll();
    // The height in pixels of a taskbar at the bottom of the screen.
    int16_t GetTaskbarHeight();
    // Sentence numbers against number icons (the settings menu's "显示句子序号").
    void Command12_Click();
    // The next sentence of the page becomes the current one and plays.
    void PlayNextSentence();

private:
    void design() override;
    // The controls this window names apart from the other page window.
    common::PageWindowParts parts();
    void designPage();
    void designChrome();
    void designPanels();
    void designTools();
    void wire();

    // fulltext_window_open.cpp
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_QueryUnload(int& cancel, int unloadMode);
    void ApplyFonts();
    void PlaceWindow();
    void LoadSideTexts();
    void TakeSettings();
    forms::Color storedNewWordColor();
    void ShowAllText();
    void RebuildLessonText();
    void HandBackSentences();
    void StoreSettings();
    void Command7_Click(int index);
    void ToggleMaximised();
    void Form_KeyDown(int& keyCode, int shift);

    // fulltext_window_playback.cpp
    std::optional<pagelayout::RecordFields> TakeSpan(int recordIndex);
    void ReadSentence(int recordIndex);
    void PlaySegment();
    void StopLessonAudio();
    void ScrollIntoView(int recordIndex);
    void Timer6_Timer();
    void Command6_Click();
    void Timer1_Timer();
    void Image8_MouseDown(int index, int button);
    void Image8_MouseUp(int index, int button);
    void PageClick();
    void Label1_MouseDown(int index);
    void EndOfLesson();
    int RecordAfter(int index) const;
    void HideUnderlines();
    // Passes each label of label `index`'s sentence to `pass`: back from it to the label after the
    // previous record label, then forward from it to the label before its own record label (label `index`
    // twice). Returns the index of that record label (one past the last label when none follows).
    int WalkSentence(int index, const std::function<void(int)>& pass);
    void RestoreRepeatInterval();

    // fulltext_window_settings.cpp
    void wireSettings();
    void Label9_MouseDown(int button);
    void Label13_MouseDown(int button);
    void Check3_MouseUp();
    void Labelcol_Click();
    void Command4_Click();
    void Label10_MouseUp(int index);
    void ChooseFont(bool english);
    void ResetFont();
    void ReopenForSettings();

    // fulltext_window_tools.cpp
    void wireTools();
    void tla_Click();
    void Label12_Click(int index);
    void Label2_Click(int index);
    void Label7_MouseDown(int index);
    void Image3_Click(int index);
    void Label1_DblClick(int index);
    void ShowSentenceNote();
    void Command5_Click();
    void SaveOpenNote();
    void OpenWrite_Click();
    void FocusKeySink();
    void ShowChineseLine(const rt::Text& chinese);

    // fulltext_window_words.cpp
    void Label1_MouseUp(int index, int button);
    void EndAbRepeat();
    void MarkWord(int index);
    void ShowWordCard(int index);

    // The colour a marked word label is drawn in.
    forms::Color newWordColor();
    void paintMarks(forms::Color color);
    bool isRecordLabel(int index) const;
    int lastLabel() const;

    common::PageScroller scroller();

    Program& program_;
    // Marks of the labels of the page now shown.
    pagelayout::PageMarks marks_;
    rt::Text pageHead_;
    rt::Text pageTail_;
    // The records of the lesson text a page that is not whole was made from (between their two "*").
    std::vector<rt::Text> pageRecords_;
    // The sentence the note box was opened for (its note places are read again from its record label,
    // which only the note box changes).
    int noteSentence_ = 0;
    bool loading_ = false;
};

} // namespace tavrimo
