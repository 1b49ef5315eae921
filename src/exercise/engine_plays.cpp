// The engine's plays of the sentence: the read button, the repeats after each end of the segment and the
// fill-in window's delayed first play.
#include "exercise/exercise_engine.h"
#include "program/study_session.h"
#include "runtime/convert.h"

namespace tavrimo::exercise {

// The segment that the last build set, from its start; the engine's watcher reports its end. Neither
// play counter changes.
void ExerciseEngine::ReadAloud() {
    session_.playSegment();
    (void)r_.typing.SetFocus();
}

// After each end of the segment: once more while the plays of this sentence are below the plays
// setting (the RealPlayer engine counts its own plays).
void ExerciseEngine::RepeatTick() {
    (void)r_.repeatTimer.setEnabled(false);
    const double plays = rt::Val(r_.plays.Caption());
    if (session_.playsDone() < plays) session_.playSegment();
}

void ExerciseEngine::FirstPlayTick() {
    if (r_.firstPlayTimer) (void)r_.firstPlayTimer->setEnabled(false);
    ReadAloud();
}

} // namespace tavrimo::exercise
