// Form12: the new-word drill. It walks the words that the learner marked with "☆" in the current
// lesson, one at a time in text order, each with its headword, phonetic, meaning, example sentence,
// word audio and sentence audio, reads the word and then its sentence as often as the learner has set,
// steps on by itself or waits, and lets the learner copy the word into a box that checks it.
//
// Sources: drill_window.cpp (controls, design, wiring), drill_window_steps.cpp (opening, stepping, the
// last-word tip, keys, closing, the hand-over to the next lesson), drill_window_word.cpp (ShowKeyWord,
// iot, the word-audio length), drill_window_loop.cpp (the word and sentence play loop),
// drill_window_copy.cpp (the copy-typing box), drill_window_settings.cpp (spinners, menu items, links,
// reveal, drag). The rules live in plain code: marked_words.h, token_row.h, copy_check.h,
// drill_settings.h.
#pragma once

#include "dictionary/dictionary.h"
#include "forms/forms.h"

#include <cstdint>
#include <optional>

namespace tavrimo {

class Program;

class Form12 : public forms::Form {
public:
    explicit Form12(Program& program);

    // ---- Buttons
    forms::CommandButton Command1{this, u"Command1"};   // 下一词 / 首词 / 下一课
    forms::CommandButton Command2{this, u"Command2"};   // 上一词
    forms::CommandButton Command11{this, u"Command11"}; // 手动 / 自动: the mode a press switches to
    forms::CommandButton Command4{this, u"Command4"};   // 读句子
    forms::CommandButton Command5{this, u"Command5"};   // 读词
    forms::CommandButton Command13{this, u"Command13"}; // the settings menu
    forms::CommandButton Command3{this, u"Command3"};   // hidden: the highlight colour
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"}; // 0, 2 close; 1 minimise

    // ---- Labels of the window: 7 title, 8/11/12 the count line, 17 the cover over the next button and
    // its tip, 18 the copy box's text measure, 20-29 the spinner rows, 148 the right-word tip's text
    forms::ControlArray<forms::Label> Label10{this, u"Label10"};
    forms::Label Label11{this, u"Label11"}; // N, the number of marks
    forms::Label Label12{this, u"Label12"}; // M, the number of the current mark

    // ---- The word: white headword, phonetic and meaning on the skin's dark panel
    forms::Label Label1{this, u"Label1"};                      // headword
    forms::Label Label4{this, u"Label4"};                      // phonetic
    forms::Label Label5{this, u"Label5"};                      // meaning or its mask
    forms::ControlArray<forms::Label> Label3{this, u"Label3"}; // sentence tokens; 0 the template
    forms::Label Label2{this, u"Label2"};                      // the sentence's Chinese

    // ---- The copy-typing strip
    forms::Frame Frame1{this, u"Frame1"};
    forms::Label Label13{this, u"Label13"}; // 抄写单词：
    forms::TextBox Text3{this, u"Text3"};
    forms::PictureBox Picture2{this, u"Picture2"}; // the box's underline
    forms::Image Image2{this, u"Image2"};
    forms::ControlArray<forms::PictureBox> Picture7{this, u"Picture7"}; // 10: the right-word tip

    // ---- Spinners and their tip
    forms::Label Label6{this, u"Label6"}; // word plays
    forms::Label Label7{this, u"Label7"}; // word pause, seconds
    forms::Label Label8{this, u"Label8"}; // sentence plays, 0 none
    forms::Label Label9{this, u"Label9"}; // sentence pause, seconds
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::Label Label14{this, u"Label14"};

    // ---- The last-word tip
    forms::PictureBox SenTipPicture{this, u"SenTipPicture"};
    forms::Label SenTipLabel{this, u"SenTipLabel"};
    forms::Label ThisLabel{this, u"ThisLabel"};

    // ---- State holders
    forms::CheckBox Check1{this, u"Check1"}; // delayed meaning on when ticked
    forms::TextBox Text2{this, u"Text2"};    // the phrase tail
    forms::TextBox Text4{this, u"Text4"};    // the last measured word-audio size, bytes

    // ---- Timers (one-shot: each handler first disables its own timer)
    forms::Timer Timer1{this, u"Timer1"}; // the word decision, after the word pause
    forms::Timer Timer2{this, u"Timer2"}; // the sentence decision, after the sentence pause
    forms::Timer Timer3{this, u"Timer3"}; // the copy box takes the focus after the load
    forms::Timer Timer4{this, u"Timer4"}; // one reading of the word is over

    // ---- Public variables
    forms::Value KeyLastLeft; // the window's place when ExitKey last closed it
    forms::Value KeyLastTop;
    rt::Text nys;                   // the meaning on screen, also while only its mask shows
    int32_t wPlayNum = 0;           // readings of the current word that have run their course
    int32_t KeyStarPos = 0;         // position in the lesson text of the current word's mark
    int32_t NextStarPos = 0;        // the mark after it, 0 when none
    rt::Text LookupKey;             // the text last looked up
    dictionary::LookupState lookup; // EntryPos, EntryText, OpenBracketPos, CloseBracketPos
    float s = 1.0f;                 // the window's screen scale, from its load on

    // ---- Public procedures
    // Closes the drill for the next-lesson routine: as the close button, and keeps the window's place.
    void ExitKey();
    // Shows the word at the current mark, steps over the second mark of a phrase and sets the next
    // button's caption.
    void iot();
    // Chooses the highlight colour of the word in its sentence (the menu item "设置单词标注色").
    void Command3_Click();

private:
    void design() override;
    void designWordArea();
    void designCopyStrip();
    void designSpinners();
    void designTips();

    // drill_window_steps.cpp
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Command1_Click();
    void Command2_Click();
    void ThisLabel_Click();
    void Command1_MouseMove();
    void Command7_Click(int index);
    void Form_KeyDown(int keyCode);
    void Form_MouseMove();
    void SwitchSpeed();
    void HandOver();
    void CloseDrill(bool keepPlace);
    void WriteBack(bool keepPlace);
    void PlaceCounter();
    rt::Text mark() const; // M
    void setMark(int m);

    // drill_window_word.cpp
    void ShowKeyWord();
    void FindWord();
    void ShowMeaning();
    void LayOutSentence(rt::TextView sentence);
    void MeasureWordAudio();
    void Timer4_Timer();

    // drill_window_loop.cpp
    void Command5_Click();
    void Command4_Click();
    void Command11_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void StopLessonAudio();
    void RevealMeaning();
    bool automatic() const;

    // drill_window_copy.cpp
    void Text3_KeyPress(int& keyAscii);
    void Text3_Change();
    void Timer3_Timer();
    void PlayEffect(rt::TextView file);

    // drill_window_settings.cpp
    void Spinner_MouseDown(forms::Label& spinner, int button);
    void Spinner_MouseMove(forms::Label& spinner);
    void Command13_Click();
    void Command4_MouseDown(int button);
    void WordChineseLate_Click();
    void Label1_Click();
    void Label4_Click();
    void Label5_Click();
    void MaskMeaning();

    Program& program_;
    // The load runs: a hand-over to the next lesson waits until it has finished.
    bool loading_ = false;
};

} // namespace tavrimo
