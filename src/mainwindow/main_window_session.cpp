/*
 * Forwards each study-session call to the main window or the program, reached through program_ at
 * every call, so the session keeps no state of its own. lessonText and dictionary hand out
 * references to the main window's own fields, so edits made through them change the main window's
 * copies.
 */
#include "mainwindow/main_window_session.h"

#include "mainwindow/main_window.h"
#include "playback/phonetic_chart.h"
#include "program/program.h"

namespace tavrimo {

rt::Text& MainWindowSession::lessonText() {
    return program_.form6().kewen;
}

const rt::Text& MainWindowSession::phraseList() const {
    return program_.form6().wws;
}

dictionary::DictionaryStore& MainWindowSession::dictionary() {
    return program_.form6().ciku;
}

// Fails without writing when the dictionary was not read at start-up, and marks it saved only when
// the write succeeds.
sys::Result MainWindowSession::saveDictionary() {
    return program_.form6().saveDictionaryFile();
}

bool MainWindowSession::britishVoice() const {
    return program_.form6().Option3.Value();
}

// Sets the same start and end for every engine's marks, then marks the segment's end.
void MainWindowSession::setSegment(double start, double end) {
    program_.form6().SetSegment(start, end);
}

void MainWindowSession::resetPlayCounts() {
    program_.form6().ResetPlayCounts();
}

void MainWindowSession::playSegment() {
    program_.form6().PlaySegment();
}

// Reads the RealPlayer counter when that engine is selected and the other counter otherwise; a
// counter holding no number counts as 0.
double MainWindowSession::playsDone() const {
    return program_.form6().PlaysDone();
}

void MainWindowSession::stopLessonAudio() {
    program_.form6().StopLessonAudio();
}

void MainWindowSession::playShortSound(rt::TextView file) {
    program_.form6().PlayShortSound(file);
}

media::Media& MainWindowSession::media() {
    return program_.media();
}

const rt::Text& MainWindowSession::windowsFolder() const {
    return program_.form6().windir;
}

const sys::ProgramFolder& MainWindowSession::folder() const {
    return program_.folder();
}

void MainWindowSession::showPhoneticChart() {
    (void)program_.form19().Show();
}

void MainWindowSession::log(const std::string& message) {
    program_.app().log(message);
}

} // namespace tavrimo
