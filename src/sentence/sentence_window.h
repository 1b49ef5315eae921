// Form1: the sentence window. The current lesson one sentence at a time: the English sentence as a row
// of word labels, its Chinese line and its note, with stepping, reading aloud and repeats, browse and
// recall modes, A-B repeat, recording, the spelling box and the sentence edit panel.
//
// Sources: sentence_window.cpp (controls, design, wiring), sentence_window_open.cpp (opening, closing,
// ExitSen, drag), sentence_window_layout.cpp (mkd), sentence_window_steps.cpp (stepping, read, repeats,
// spinners), sentence_window_keys.cpp (keys and menus), sentence_window_display.cpp (switches, colours,
// fonts, recall mode), sentence_window_edit.cpp (SaveSen, the edit panel, the note),
// sentence_window_tools.cpp (A-B repeat, recording, spelling box). The rules that need no window are in
// sentence_rules.h.
//
// The word card is the dictionary's component, hosted as the member WordCard (its controls are this
// window's Picture1, Label16, Label5, Label9, WordChineseLabel, Label14, Label15, WordClickPicture,
// LookLabel, Text6, Shape1); the word click that opens it (the press and release on a word label) is in
// sentence_window_words.cpp.
#pragma once

#include "dictionary/word_card.h"
#include "forms/forms.h"
#include "media/media.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tavrimo {

class Program;

class Form1 : public forms::Form {
public:
    explicit Form1(Program& program);

    // ---- Window buttons: 0 close, 1 minimise; settings menu; usage tips
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"};
    forms::CommandButton Command13{this, u"Command13"};
    forms::CommandButton Command12{this, u"Command12"};

    // ---- Title, the sentence's margin and the word labels (element 0 is the hidden template)
    forms::Label Label2{this, u"Label2"};
    forms::PictureBox Picture4{this, u"Picture4"};
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};

    // ---- Chinese line and note; the mask over them
    forms::Frame Frame2{this, u"Frame2"};
    forms::Label Label4{this, u"Label4"}; // the Chinese line
    forms::TextBox Text2{this, u"Text2"}; // the note
    forms::PictureBox Picture3{this, u"Picture3"};
    forms::Label Label18{this, u"Label18"}; // [点击此处添加注释]
    forms::PictureBox Picture7{this, u"Picture7"};

    // ---- The captions, state labels and the hidden measuring labels (indexes as the design numbers them)
    forms::ControlArray<forms::Label> Label10{this, u"Label10"};
    forms::ControlArray<forms::Label> Label17{this, u"Label17"};

    // ---- The four switches: hidden option buttons, each alone in a hidden frame, and their pictures
    forms::ControlArray<forms::Frame> SwitchFrame{this, u"SwitchFrame"};
    forms::OptionButton Option1{this, u"Option1"}; // browse mode (off: recall mode)
    forms::OptionButton Option2{this, u"Option2"}; // Chinese line and note shown
    forms::OptionButton Option3{this, u"Option3"}; // new words coloured
    forms::OptionButton Option4{this, u"Option4"}; // auto play
    forms::Image Image1{this, u"Image1"};
    forms::Image Image2{this, u"Image2"};
    forms::Image Image3{this, u"Image3"};
    forms::Image Image4{this, u"Image4"};

    // ---- New-word colour: the "A", and a line outside the visible window that takes its colour
    forms::Label Label3{this, u"Label3"};
    forms::Line Line1{this, u"Line1"};

    // ---- Position in the lesson, plays and pause
    forms::Label Label7{this, u"Label7"};               // current sentence
    forms::Label Label6{this, u"Label6"};               // number of sentences
    forms::Label Label12{this, u"Label12"};             // plays per sentence
    forms::Label Label13{this, u"Label13"};             // pause in seconds
    forms::CommandButton Command5{this, u"Command5"};   // plays up
    forms::CommandButton Command8{this, u"Command8"};   // plays down
    forms::CommandButton Command10{this, u"Command10"}; // pause up
    forms::CommandButton Command9{this, u"Command9"};   // pause down

    // ---- A-B repeat and its tip
    forms::CommandButton Command17{this, u"Command17"};
    forms::PictureBox Picture9{this, u"Picture9"};

    // ---- Read, previous, next; the last-sentence tip
    forms::CommandButton Command4{this, u"Command4"}; // 朗读
    forms::CommandButton Command2{this, u"Command2"}; // 上一句
    forms::CommandButton Command1{this, u"Command1"}; // 下一句 / 下一课 / 首句
    forms::PictureBox SenTipPicture{this, u"SenTipPicture"};
    forms::Label SenTipLabel{this, u"SenTipLabel"};
    forms::Label ThisLabel{this, u"ThisLabel"}; // 这里

    // ---- The voice-compare panel
    forms::PictureBox Picture5{this, u"Picture5"};
    forms::Line Line2{this, u"Line2"};
    forms::ControlArray<forms::CommandButton> Command18{this, u"Command18"}; // 录音, 结束, 播放, 原音
    forms::CommandButton Command11{this, u"Command11"};                      // close

    // ---- The edit panel
    forms::PictureBox Picture8{this, u"Picture8"};
    forms::TextBox Text3{this, u"Text3"};                       // English with its marks
    forms::TextBox Text4{this, u"Text4"};                       // Chinese
    forms::TextBox Text5{this, u"Text5"};                       // note
    forms::CommandButton Command14{this, u"Command14"};         // 确定
    forms::CommandButton Command15{this, u"Command15"};         // 取消
    forms::CommandButton ChangeCommand{this, u"ChangeCommand"}; // close

    // ---- The spelling box and its result
    forms::PictureBox Picture2{this, u"Picture2"};
    forms::TextBox Text1{this, u"Text1"};
    forms::PictureBox Picture11{this, u"Picture11"}; // the hint over the empty box
    forms::PictureBox Picture10{this, u"Picture10"}; // the result
    forms::Label SenEnglishTextLabel{this, u"SenEnglishTextLabel"};

    // ---- The word card (Picture1 and its controls) and the card's state
    dictionary::WordCard WordCard;

    // ---- Timers: repeat (one shot), focus into the spelling box, the recall double-click toggle
    forms::Timer Timer1{this, u"Timer1"};
    forms::Timer Timer2{this, u"Timer2"};
    forms::Timer Timer3{this, u"Timer3"};

    // ---- The recorder (made as the window loads, released as it unloads)
    std::unique_ptr<media::MciControl> MMControl1;

    // ---- Public variables
    forms::Value SenLastLeft; // where the window stood when ExitSen last closed it
    forms::Value SenLastTop;
    forms::Value CurrentReadSen; // a span of the lesson audio started by the read is playing
    bool SenShow = false;        // recall mode: the whole sentence is shown
    bool CtrlDown = false;       // Ctrl held: closing does nothing, a word click marks

    // ---- Window-level variables
    int SenStartPos = 0; // the "*" in front of the current record in Form6.kewen
    int SenEndPos = 0;   // the "*" behind it
    rt::Text SenRecord;
    bool AutoPlay = false;
    rt::Text SenEnglish; // field 1 with its marks
    rt::Text SenScoreHistory;
    std::array<double, 4> SenTimes{}; // UkStart, UkEnd, UsStart, UsEnd
    double SenSpanStart = 0;
    double SenSpanEnd = 0;
    int AbPressCount = 0;
    // The window's screen scale, from its load on.
    float s = 1.0f;

    // ---- Public procedures
    // Closes the window as the next-lesson routine and the font items need: nothing while CtrlDown is set;
    // otherwise shows the main window, halts the lesson audio, keeps the window's place in SenLastLeft and
    // SenLastTop and unloads the window.
    void ExitSen();
    // Lays SenRecord out: word labels, Chinese line and mask, note, segment, and every per-sentence tool
    // back at its start. Never plays.
    void mkd();
    // Writes the current record back into Form6.kewen from SenEnglish, the Chinese line, the score
    // history, the note and the times, in place of exactly the current record's range. When that range no
    // longer holds the record laid out, nothing is written and the learner is told; false then.
    bool SaveSen();
    // The read: the whole current sentence from its start.
    void Command4_Click();
    // Whether the word label Label1(index) is marked as a new word; marking recolours it (browse mode).
    bool isMarked(int index) const;
    void setMarked(int index, bool marked);

private:
    void design() override;
    void designSentenceArea();
    void designCounters();
    void designButtons();
    void designComparePanel();
    void designEditPanel();
    void designSpellingBox();
    void wire();
    void wireMenus();

    // sentence_window_open.cpp
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload();
    void Command7_Click(int index);
    void Form_MouseDown();
    void Form_MouseMove();
    void HideWordCard();

    // sentence_window_layout.cpp
    void layOutTokens();
    void placeSentenceNumber();
    void paintWord(forms::Label& label, bool marked);

    // sentence_window_steps.cpp
    void Command1_Click();
    void Command2_Click();
    void ThisLabel_Click();
    void Timer1_Timer();
    void Command1_MouseMove();
    void Command5_Click();
    void Command8_Click();
    void Command10_Click();
    void Command9_Click();
    void readWhenPlays();
    void goOnToNextLesson();
    void commitTypedNote();

    // sentence_window_keys.cpp
    void Form_KeyDown(int& keyCode, int shift);
    void Form_KeyUp();
    void Command13_Click();
    void Command4_MouseDown(int button);
    void restartSpelling();
    void wholeSentenceToggle();
    void chineseRevealToggle();

    // sentence_window_display.cpp
    void Image1_MouseUp();
    void Image2_MouseUp();
    void Image3_MouseUp();
    void Image4_MouseUp();
    void Label3_Click();
    void SenEnglishFont_Click();
    void SenChineseFont_Click();
    void SenResetFont_Click();
    void reopen();
    void SenRunMode_Click();
    void showSwitch(forms::Image& image, bool on);
    void showChineseLine(bool shown);
    void Label1_DblClick();
    void Timer3_Timer();
    bool noWordHidden() const;
    void showOrHideWholeSentence();
    void Label10_Click(int index);
    void Label4_Click();

    // sentence_window_edit.cpp
    void ChangeSen_Click();
    void Command14_Click();
    void closeEditPanel();
    void openNote();
    void Text2_LostFocus();

    // sentence_window_tools.cpp
    void Command17_MouseMove();
    void Command17_MouseDown();
    void setAbTip(rt::TextView text);
    void prepareRecorder();
    void openRecorder();
    void RecordPlay_Click();
    void Command18_Click(int index);
    void OpenSenWrite_Click();
    void Timer2_Timer();
    void Text1_KeyPress(int& keyAscii);
    void Picture2_MouseDown();
    void showSpellingResult();

    // sentence_window_words.cpp: the press and release on a token label.
    void wireWordClick();
    void Label1_MouseDown();
    void Label1_MouseUp(int index, int button);
    void markWord(int index);
    void revealWord(int index);
    void showWordCard(int index);

    forms::Label& slot(int index);
    bool loading_ = false;
    // Marked (new-word) flags of the word labels, indexed like Label1.
    std::vector<bool> marked_;
    // Every token of the sentence has its label: a sentence with more tokens than a control array holds
    // is laid out cut short, and its labels must never be written back as the sentence.
    bool laidOutWhole_ = true;
    Program& program_;
};

} // namespace tavrimo
