#include "login/standins/dictation_window.h"

#include "common/lesson_text.h"
#include "login/main_window.h"
#include "login/standins/standin.h"
#include "program/program.h"

namespace tavrimo {

Form13::Form13(Program& program) : Form(program.app(), u"Form13"), program_(program) {
    wireStandIn(*this, program, [this] { ExitWrite(); });
    variable(u"WriteLastLeft", WriteLastLeft);
    variable(u"WriteLastTop", WriteLastTop);
    procedure(u"ExitWrite", [this] { ExitWrite(); });
    procedure(u"ClearAll", [this] { ClearAll(); });
}

void Form13::design() {
    designStandIn(*this);
    Timer1.setEnabled(false);
}

void Form13::ExitWrite() {
    program_.form6().Show();
    program_.form6().StopLessonAudio();
    WriteLastLeft = forms::Value(Left());
    WriteLastTop = forms::Value(Top());
    Unload();
}

// Every record's score history becomes "000"; only the lesson text changes (the save writes it later).
void Form13::ClearAll() {
    // Changes the main window's lesson text in memory only; nothing is written here.
    common::resetScores(program_.form6().kewen);
}
} // namespace tavrimo
