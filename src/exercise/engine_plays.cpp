// The engine's plays of the sentence: the read button, the repeats after each end of the segment and the
// fill-in window's delayed first play.
#include "exercise/exercise_engine.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo::exercise {

// The segment that the last build set, from its start; the engine's watcher reports its end. Neither
// play counter changes.
void ExerciseEngine::ReadAloud() {
    main().PlaySegment();
    (void)r_.typing.SetFocus();
}

// After each end of the segment: once more while the plays of this sentence are below the plays
// setting (the RealPlayer engine counts its own plays).
void ExerciseEngine::RepeatTick() {
    (void)r_.repeatTimer.setEnabled(false);
    Form6& m = main();
    const double plays = rt::Val(r_.plays.Caption());
    if (m.PlaysDone() < plays) m.PlaySegment();
}

void ExerciseEngine::FirstPlayTick() {
    if (r_.firstPlayTimer) (void)r_.firstPlayTimer->setEnabled(false);
    ReadAloud();
}

} // namespace tavrimo::exercise
