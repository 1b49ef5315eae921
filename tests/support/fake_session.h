// A study session for tests of the components the study windows host: the lesson text, the phrase list
// and the dictionary are plain members, the lesson sound and the chart are recorded, and the dictionary's
// save succeeds or fails as the test says.
#pragma once

#include "program/study_session.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeSession final : public tavrimo::StudySession {
public:
    FakeSession(media::Media& media, sys::ProgramFolder folder) : media_(media), folder_(std::move(folder)) {}

    rt::Text kewen;
    rt::Text wws;
    tavrimo::dictionary::DictionaryStore ciku;
    bool saveFails = false;
    int saves = 0;
    bool british = true;
    double plays = 0;
    struct Segment {
        double start = 0, end = 0;
    } segment;
    int segmentPlays = 0;
    std::vector<rt::Text> shortSounds;
    bool chartShown = false;
    std::vector<std::string> logged;

    rt::Text& lessonText() override { return kewen; }
    const rt::Text& phraseList() const override { return wws; }
    tavrimo::dictionary::DictionaryStore& dictionary() override { return ciku; }
    sys::Result saveDictionary() override {
        ++saves;
        if (saveFails) return sys::Result::failure("the test refuses the save");
        ciku.markSaved();
        return sys::Result::success();
    }
    bool britishVoice() const override { return british; }
    void setSegment(double start, double end) override { segment = {start, end}; }
    void resetPlayCounts() override { plays = 0; }
    void playSegment() override { ++segmentPlays; }
    double playsDone() const override { return plays; }
    void stopLessonAudio() override {}
    void playShortSound(rt::TextView file) override { shortSounds.emplace_back(file); }
    media::Media& media() override { return media_; }
    const rt::Text& windowsFolder() const override { return windir_; }
    const sys::ProgramFolder& folder() const override { return folder_; }
    void showPhoneticChart() override { chartShown = true; }
    void log(const std::string& message) override { logged.push_back(message); }

private:
    media::Media& media_;
    sys::ProgramFolder folder_;
    rt::Text windir_ = u"C:\\WINDOWS";
};

} // namespace testsupport
