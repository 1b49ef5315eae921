// The program: every window of Tavrimo on one application, and its entry.
//
// Both front ends build the program through this class: the application (Qt windows, SDL sound) and the
// scenario runner (headless windows, the virtual sound device). They differ only in the backend, the
// media and the program folder they hand in. Windows reach one another through the program
// (program.form6().kewen).
#pragma once

#include "forms/forms.h"
#include "mainwindow/playback_hooks.h"
#include "media/media.h"
#include "system/system.h"

#include <memory>

namespace tavrimo {

class Form1;
class Form2;
class Form3;
class Form4;
class Form6;
class Form7;
class Form8;
class Form9;
class Form10;
class Form11;
class Form12;
class Form13;
class Form14;
class Form15;
class Form16;
class Form17;
class Form18;
class Form19;
class StudySession;

class Program {
public:
    // The program runs in `folder` (it reads and writes there), on `backend`, with `media` installed as
    // the sound of this run. All three must outlive the program.
    Program(forms::Backend& backend, media::Media& media, sys::ProgramFolder folder);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    forms::Application& app() { return app_; }
    media::Media& media() { return media_; }
    const sys::ProgramFolder& folder() const { return folder_; }

    // The program's entry: shows the login window. Runs inside an event boundary; returns when the
    // login window's load (and an automatic login it started, with the main window's load) has finished.
    void start();

    // The lesson-audio engines as the main window reaches them.
    PlaybackHooks& playback() { return playback_; }

    // What the components hosted by the study windows reach of the program (the main window's study
    // state and lesson sound).
    StudySession& session() { return *session_; }

    // The windows (each exists for the whole run; touching one of its controls loads it).
    Form1& form1() { return *form1_; }
    Form2& form2() { return *form2_; }
    Form3& form3() { return *form3_; }
    Form4& form4() { return *form4_; }
    Form6& form6() { return *form6_; }
    Form7& form7() { return *form7_; }
    Form8& form8() { return *form8_; }
    Form9& form9() { return *form9_; }
    Form10& form10() { return *form10_; }
    Form11& form11() { return *form11_; }
    Form12& form12() { return *form12_; }
    Form13& form13() { return *form13_; }
    Form14& form14() { return *form14_; }
    Form15& form15() { return *form15_; }
    Form16& form16() { return *form16_; }
    Form17& form17() { return *form17_; }
    Form18& form18() { return *form18_; }
    Form19& form19() { return *form19_; }

private:
    forms::Application app_;
    media::Media& media_;
    sys::ProgramFolder folder_;
    PlaybackHooks playback_;
    std::unique_ptr<StudySession> session_;

    std::unique_ptr<Form4> form4_;
    std::unique_ptr<Form6> form6_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form3> form3_;
    std::unique_ptr<Form7> form7_;
    std::unique_ptr<Form8> form8_;
    std::unique_ptr<Form9> form9_;
    std::unique_ptr<Form10> form10_;
    std::unique_ptr<Form11> form11_;
    std::unique_ptr<Form12> form12_;
    std::unique_ptr<Form13> form13_;
    std::unique_ptr<Form14> form14_;
    std::unique_ptr<Form15> form15_;
    std::unique_ptr<Form16> form16_;
    std::unique_ptr<Form17> form17_;
    std::unique_ptr<Form18> form18_;
    std::unique_ptr<Form19> form19_;
};

} // namespace tavrimo
