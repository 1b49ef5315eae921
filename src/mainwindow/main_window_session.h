// The study session as the main window provides it: the shared study state of Form6 and the lesson
// audio of its chosen engine, for the components the study windows host.
#pragma once

#include "program/study_session.h"

namespace tavrimo {

class Program;

class MainWindowSession final : public StudySession {
public:
    // Reaches the windows through `program` at each call, so it may be made before them.
    explicit MainWindowSession(Program& program) : program_(program) {}

    rt::Text& lessonText() override;
    const rt::Text& phraseList() const override;
    dictionary::DictionaryStore& dictionary() override;
    sys::Result saveDictionary() override;

    bool britishVoice() const override;
    void setSegment(double start, double end) override;
    void resetPlayCounts() override;
    void playSegment() override;
    double playsDone() const override;
    void stopLessonAudio() override;
    void playShortSound(rt::TextView file) override;

    media::Media& media() override;
    const rt::Text& windowsFolder() const override;
    const sys::ProgramFolder& folder() const override;
    void showPhoneticChart() override;
    void log(const std::string& message) override;

private:
    Program& program_;
};

} // namespace tavrimo
