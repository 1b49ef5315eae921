// The steps that the lesson-selection window and the review window share when they make another lesson
// the current one: reading its lesson file, testing for its recording, resetting the study windows'
// resume positions and reopening the lesson audio on the chosen engine.
#pragma once

#include "runtime/text.h"
#include "system/system.h"

namespace tavrimo {

class Program;

namespace lessonchoice {

// The plain text of the current user's lesson file of book and lesson, or why it cannot be had (a lesson
// that the course does not have, a refused path, a missing or unreadable file).
sys::Expected<rt::Text> readUserLesson(Program& program, int book, int lesson);

// Whether the current lesson's recording in the chosen voice is in the program folder (for the American
// voice after bwt has set the path's prefix).
bool lessonAudioInstalled(Program& program);

// The resume positions of the sentence, fill-in, mini-player, dictation and new-word windows go back to
// their first item ("1").
void resetResumePositions(Program& program);

// Opens the current lesson's audio on the chosen engine: RealPlayer (Form6.Option2) unloads its host
// window Form16 and shows it again, MCI (Form6.Option5) runs openmmc, the media player opensound.
void reopenLessonAudio(Program& program);

} // namespace lessonchoice
} // namespace tavrimo
