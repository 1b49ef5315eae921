// The lesson-audio engines as the rest of the program reaches them.
//
// Three interchangeable engines play the lesson recording: the media player (host Form14), MCI (the
// main window's MMControl1 and MMControl2) and RealPlayer (host Form16). The option buttons of the main
// window say which one is selected; every play, stop and short sound tests them. The windows play and
// stop the current segment with Form6::PlaySegment and Form6::StopLessonAudio, and short files with
// Form6::PlayShortSound; the segment-end watchers (Form6.Timer1, Form6.Timer7 and the position change of
// Form16.RealAudio1) halt the lesson player past the end mark, count the play and start the repeat timer
// of the window that Form6.SoundIndex names.
//
// Files are named by their path in the program folder ("\sound\1\3.mp3"); the program's media resolver
// maps them onto the folder.
#pragma once

#include "forms/value.h"

namespace tavrimo {

class Program;

// Installs the engine adapters that the main window's start-up and options reach through
// Program::playback(), and the handlers of the speed menu items of Form18. Called once by the Program's
// constructor, after every window has been made.
void installPlayback(Program& program);

namespace playback {

// Form6.opensound: prepares the media player engine (loads and shows Form14, volumes; with that engine
// selected, the lesson file and the rate of the selected speed). Nothing plays.
void opensound(Program& program);

// Form6.openmmc: closes the MCI lesson player and, with the MCI engine selected, opens it on the lesson
// file. Nothing plays.
void openmmc(Program& program);

// Shows the RealPlayer host Form16 (its load opens the lesson audio); shown already, nothing happens.
void showRealPlayerHost(Program& program);

// Sets the media player's lesson-player rate where that player exists (1.0 normal, 0.5 slow).
void setMediaPlayerRate(Program& program, double rate);

// Gives the end of the current segment (seconds) to every lesson player there is, so that a play of
// the segment falls silent exactly at its end while the engine's watcher still halts the player on its
// own schedule (media::PlayerControl::setSegmentEnd). Called by Form6::SetSegment.
void markSegmentEnd(Program& program, double end);

// What every watcher does at an end report besides halting its player and counting: the sentence
// window's read flag goes down.
void clearReadFlag(Program& program);

// Enables the repeat timer of the window that Form6.SoundIndex names, when that window is loaded; a
// watcher never loads a window, and an index that names no window starts nothing.
void startRepeatTimer(Program& program);

// Adds one to a play counter (an empty counter counts from 0, and so does one that holds no number).
void countEnd(forms::Value& counter);

// The speed menu items of Form18 ("常速", "慢速").
void NormalPlay_Click(Program& program);
void SlowPlay_Click(Program& program);

} // namespace playback
} // namespace tavrimo
