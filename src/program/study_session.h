// StudySession: what the components that the study windows host (the word card, the exercise engine)
// reach of the program — the lesson text, the phrase list, the dictionary, the lesson sound on the
// chosen engine and voice, the sound effects and the program folder. The main window provides it
// (Program::session()); a component holds a reference to it and never includes a window's header, so
// it builds and is tested with a fake session.
#pragma once

#include "dictionary/dictionary.h"
#include "media/media.h"
#include "runtime/text.h"
#include "system/system.h"

#include <string>

namespace tavrimo {

class StudySession {
public:
    virtual ~StudySession() = default;

    // ---- The lesson and the dictionary
    // The current lesson's text (the main window's kewen), which a component reads and writes back.
    virtual rt::Text& lessonText() = 0;
    // The phrase list (wws).
    virtual const rt::Text& phraseList() const = 0;
    // The dictionary (ciku).
    virtual dictionary::DictionaryStore& dictionary() = 0;
    // Writes the dictionary to dkl.ocb, replacing the file atomically, and marks it saved; refused,
    // writing nothing, when the file was not read at start-up. A failure leaves the file as it was.
    virtual sys::Result saveDictionary() = 0;

    // ---- The lesson sound, on the chosen engine
    // Whether the British voice is chosen (else the American one).
    virtual bool britishVoice() const = 0;
    // The segment every engine plays next, in seconds.
    virtual void setSegment(double start, double end) = 0;
    // A new sentence: the play counters back to 0.
    virtual void resetPlayCounts() = 0;
    // Plays the current segment from its start; the engine's watcher ends it and counts the play.
    virtual void playSegment() = 0;
    // The plays of the current segment that the chosen engine's watcher has counted.
    virtual double playsDone() const = 0;
    // Halts the lesson audio without counting an end.
    virtual void stopLessonAudio() = 0;
    // Plays a file of the program folder on the chosen engine's short-sound player.
    virtual void playShortSound(rt::TextView file) = 0;

    // ---- The rest of the program
    // Sound effects and command-string sounds.
    virtual media::Media& media() = 0;
    // The Windows folder's path as the program names its sounds (windir).
    virtual const rt::Text& windowsFolder() const = 0;
    virtual const sys::ProgramFolder& folder() const = 0;
    // Shows the phonetic chart.
    virtual void showPhoneticChart() = 0;
    // Notes something the learner is not shown in the program's log.
    virtual void log(const std::string& message) = 0;
};

} // namespace tavrimo
