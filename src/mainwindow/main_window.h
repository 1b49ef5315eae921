// Form6: the main window, the hub of the program. It holds the shared study state (the current book and
// lesson, the lesson text, the dictionary, the phrase list, the settings store, the engine, voice and
// speed options), carries the mode buttons and the options panel, and stays loaded for the whole run.
//
// Sources: main_window.cpp (controls and design), main_window_startup.cpp (the load),
// main_window_shutdown.cpp (the close buttons, ExitMain, the unload), main_window_lesson.cpp (the lesson
// file), main_window_options.cpp (the options panel, the speed options and the keys),
// main_window_playback.cpp (the lesson audio, the segment-end watchers, the engine and voice options
// and the speed tip).
#pragma once

#include "dictionary/dictionary.h"
#include "forms/forms.h"
#include "media/media.h"
#include "system/system.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace tavrimo {

class Program;

class Form6 : public forms::Form {
public:
    explicit Form6(Program& program);

    // ---- The header
    forms::ControlArray<forms::Label> Label3{this, u"Label3"};
    forms::ControlArray<forms::Label> Label13{this, u"Label13"};
    forms::Label Label4{this, u"Label4"}; // the current user's name
    forms::Label Label2{this, u"Label2"};
    forms::Label Label5{this, u"Label5"}; // the current book
    forms::Label Label1{this, u"Label1"}; // the current lesson's title line

    // ---- Window buttons: 0 close, 1 minimise, 2 close
    forms::ControlArray<forms::CommandButton> Command7{this, u"Command7"};

    // ---- Mode buttons
    forms::CommandButton Command3{this, u"Command3"};   // 选课
    forms::CommandButton Command1{this, u"Command1"};   // 句子
    forms::CommandButton Command12{this, u"Command12"}; // 生词
    forms::CommandButton Command5{this, u"Command5"};   // 全文
    forms::CommandButton Command14{this, u"Command14"}; // 互译
    forms::CommandButton Command4{this, u"Command4"};   // 填空
    forms::CommandButton Command13{this, u"Command13"}; // 听写
    forms::CommandButton Command8{this, u"Command8"};   // 迷你
    forms::CommandButton Command6{this, u"Command6"};   // 复习

    // ---- The settings store: hidden labels in a picture box outside the visible area
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::ControlArray<forms::Label> Label7{this, u"Label7"};
    forms::ControlArray<forms::Label> Label8{this, u"Label8"};
    forms::ControlArray<forms::Label> Label9{this, u"Label9"};
    forms::ControlArray<forms::Label> Label10{this, u"Label10"};
    forms::ControlArray<forms::Label> Label11{this, u"Label11"};
    forms::ControlArray<forms::Label> Label12{this, u"Label12"};
    forms::Label pu{this, u"pu"};
    forms::ControlArray<forms::Label> Label14{this, u"Label14"};
    forms::ControlArray<forms::Label> Label18{this, u"Label18"};
    forms::Label soption{this, u"soption"};
    forms::Label ppr{this, u"ppr"};
    forms::Label wpl{this, u"wpl"};
    forms::Label ctl{this, u"ctl"};

    // ---- Holders of the data files
    forms::RichTextBox RichTextBox1{this, u"RichTextBox1"}; // the lesson file
    forms::RichTextBox RichTextBox2{this, u"RichTextBox2"}; // dkl.ocb
    forms::RichTextBox RichTextBox3{this, u"RichTextBox3"}; // ab.scc

    // ---- The options panel
    forms::Label sounds{this, u"sounds"}; // the link "选项"
    forms::PictureBox Picture2{this, u"Picture2"};
    forms::CommandButton Command16{this, u"Command16"};
    forms::Frame Frame1{this, u"Frame1"};
    forms::OptionButton Option3{this, u"Option3"}; // 英音
    forms::OptionButton Option4{this, u"Option4"}; // 美音
    forms::Frame Frame4{this, u"Frame4"};
    forms::OptionButton Option6{this, u"Option6"}; // 常速
    forms::OptionButton Option7{this, u"Option7"}; // 慢速
    forms::Frame Frame2{this, u"Frame2"};
    forms::OptionButton Option1{this, u"Option1"}; // 默认: the media player
    forms::OptionButton Option5{this, u"Option5"}; // 备选1: MCI
    forms::OptionButton Option2{this, u"Option2"}; // 备选2: RealPlayer
    forms::CheckBox Check2{this, u"Check2"};       // 自动跳转下一课
    forms::CheckBox Check1{this, u"Check1"};       // 当前用户自动登录
    forms::PictureBox Picture4{this, u"Picture4"}; // the speed tip
    forms::Label Label20{this, u"Label20"};

    forms::TextBox Text1{this, u"Text1"}; // shows the program folder on Space

    // ---- The segment-end watchers of the media player and MCI engines
    forms::Timer Timer1{this, u"Timer1"};
    forms::Timer Timer7{this, u"Timer7"};

    // ---- The MCI engine's lesson player and short-sound player (main_window_playback.cpp makes them)
    std::unique_ptr<media::MciControl> MMControl1;
    std::unique_ptr<media::MciControl> MMControl2;

    // ---- Public variables (the shared study state)
    rt::Text windir;
    forms::Value CurrentBook;
    forms::Value CurrentLesson;
    int16_t HelpIndex = 0;
    forms::Value pim;
    rt::Text AmericanPath;
    rt::Text wws;
    rt::Text kewen;
    forms::Value rv1, rv2, rPlayNum;
    forms::Value PlayNum, kv1, kv2;
    dictionary::DictionaryStore ciku;
    forms::Value SoundIndex;
    forms::Value WmpEnable;
    forms::Value thd, thm;
    int16_t thl = 0;
    // The window's screen scale, from its load on.
    float s = 1.0f;

    // ---- Public procedures
    void SaveLesson();
    void EnCode();
    void DeCode();
    void ExitMain();
    void opensound();
    void openmmc();
    // main_window_buttons.cpp: the full-text (hh) and translation (ww) windows closed and shown again in
    // place; rl resets the lesson's dictation scores and rebuilds the dictation window.
    void hh();
    void ww();
    void rl();
    // main_window_routing.cpp: the next-lesson routines of the study windows.
    void MiniNextLesson();
    void SenNextLesson();
    void WordNextLesson();
    void WriteNextLesson();
    void KeyNextLesson();
    void AllNextLesson();
    // main_window_playback.cpp: the lesson audio on the selected engine.
    // Sets AmericanPath from the current book and lesson.
    void bwt();
    // The lesson audio of the current book, lesson and voice, relative to the program folder (after
    // bwt for the American voice); "" when the current book and lesson name no lesson.
    rt::Text LessonAudioPath() const;
    // Plays the current segment (kv1, or rv1 with RealPlayer) from its start; the engine's watcher ends it.
    void PlaySegment();
    // Halts the lesson audio without reporting an end; the counters keep their values.
    void StopLessonAudio();
    // The plays of the current segment counted by the chosen engine's watcher: rPlayNum with RealPlayer,
    // PlayNum with the media player and MCI (a counter that holds no number counts 0).
    double PlaysDone() const;
    // A new sentence or word: both play counters back to 0.
    void ResetPlayCounts();
    // The segment every engine plays next, in seconds: kv1/kv2 for the media player and MCI, rv1/rv2 for
    // RealPlayer, set together.
    void SetSegment(double start, double end);
    // The players' end mark at `end` (seconds) instead of the segment's end: A-B's B point, so that a play
    // of A..B falls silent at B exactly as a sentence does at its end. The segment's end in kv2 and rv2 is
    // left as it is.
    void MarkSegmentEnd(double end);
    // The players' end mark back at the segment's end (rv2 with RealPlayer, kv2 otherwise), as A-B ends.
    void RestoreSegmentEnd();
    // Where the chosen engine's lesson player is, in seconds; nullopt when that player was never made.
    std::optional<double> LessonPlayerSeconds() const;
    // Plays one file on the selected engine's short-sound player, replacing the sound playing there.
    void PlayShortSound(rt::TextView file);
    // The value of a key of a profile file (a full path), at most 254 bytes of its ANSI text; "" when
    // the file, section or key is missing.
    rt::Text GetFromINI(rt::TextView AppName, rt::TextView KeyName, rt::TextView filename) const;

    // The current book and lesson as whole numbers, when they name a lesson of the course; every path
    // the main window builds from them goes through these.
    std::optional<int> currentBookNumber() const;
    std::optional<int> currentLessonNumber() const;
    // The current user's name (the text of the login window's user box).
    rt::Text userName() const;
    // The user's lesson file for the current book and lesson (Write access), or why there is none.
    sys::Expected<std::filesystem::path> lessonFile() const;
    // A lesson file missing from the user's tree is copied again from the course (a failure is logged,
    // and reading the file then fails as it would have).
    void restoreLessonFile(int book, int lesson);
    // Saves the lesson text as SaveLesson does, reporting the outcome instead of showing it.
    sys::Result saveLessonFile();
    // Writes ciku to dkl.ocb as the program's rich-text document (straight from the store: the holder
    // RichTextBox2 stays empty), replacing the file atomically; refused, writing nothing, when the file
    // was not read as the window loaded. A failure leaves the file as it was and the edit unsaved.
    sys::Result saveDictionaryFile();
    // A lesson save that failed: logged, and the learner told that the changes are still in the program.
    void tellLessonNotSaved(const std::string& error);
    // main_window_buttons.cpp: the tip test of a mode button, run after it has set HelpIndex: shows the usage
    // tips (Form10) when the tip flag of window helpIndex (1 to 7) is 1 or is no number at all.
    void ShowTipsWhenFlagged(int helpIndex);
    // Whether the lesson text holds a new-word mark "☆" anywhere.
    bool hasNewWords() const;

private:
    void design() override;
    void designHeader();
    void designSettingsStore();
    void designOptionsPanel();

    // main_window_startup.cpp
    void Form_Load();
    void LoadSettings();
    void ChooseLesson();
    void LoadStudyTexts();
    void SelectPlayback();

    // main_window_shutdown.cpp
    void Command7_Click(int index);
    void Form_Unload(int& cancel);
    // Saves the lesson file and, when it holds an unwritten edit, the dictionary; adds what could not be
    // saved to `unsaved`.
    void saveLessonAndDictionary(std::vector<rt::Text>& unsaved);
    // Names what was not saved and asks whether to quit anyway; true for Yes.
    bool quitWithoutSaving(const std::vector<rt::Text>& what);

    // main_window_options.cpp
    void Check1_Click();
    void Check2_Click();
    void Option6_Click();
    void Option7_Click();
    void ShowSpeedMarks();
    void Form_KeyDown(int& keyCode, int shift);
    void Form_Resize();

    // main_window_buttons.cpp
    void wireModeButtons();
    void Command3_Click();
    void Command1_Click();
    void Command12_Click();
    void Command5_Click();
    void Command14_Click();
    void Command4_Click();
    void Command13_Click();
    void Command8_Click();
    void Command6_Click();
    enum class NoNewWordsFor { Drill, FillIn };
    void showNoNewWords(NoNewWordsFor window);

    // main_window_routing.cpp
    void wireNextLessonRoutines();
    bool MoveToNextLesson();

    // main_window_playback.cpp
    void wirePlayback();
    void Timer1_Timer();
    void Timer7_Timer();
    void Option_MouseUp(forms::OptionButton& option, int button, float x, float y);
    void Option_Click(forms::OptionButton& option);
    void OptionChosen(forms::OptionButton& option);
    void Option1_Chosen();
    void Option5_Chosen();
    void Option2_Chosen();
    void VoiceChosen(forms::OptionButton& option);
    void SelectStoredEngine();
    void UseNormalSpeed();
    bool realPlayerPresent() const;
    void openPlayerHelp();
    void ShowSpeedTip();
    // The engine or voice option that the learner released the button over before it was selected.
    forms::OptionButton* releasedOn_ = nullptr;

    forms::Label& slot(int key);

    Program& program_;
    rt::Text SystemFolder;
    rt::Text SettingsPath;
    sys::Expected<std::filesystem::path> settingsFile_ =
        sys::Expected<std::filesystem::path>::failure("not loaded");
};

} // namespace tavrimo
