// One step of a run as the step window shows it: the board's picture, the words and the banner,
// the code's line and the stack of calls, all worked out once from the run and the step, so that
// every panel, a saved picture, a handout and the screen-reader voices tell the same step alike.
//
// While the quiz asks what comes next, the view is concealed: nothing in it gives the answer
// away, whichever panel or file shows it.
//
// Lifetime: a plain value, made for one step and thrown away with the next; it keeps nothing of
// the run.
#pragma once

#include "run/callstack.h"
#include "run/recordedrun.h"
#include "run/searchcode.h"
#include "stepscene.h"

#include <QString>

#include <cstdint>
#include <optional>

struct StepView {
    StepPicture picture; // picture.step is empty when no step is shown
    QString words;       // what the step did, or why there is no step to show
    QString banner; // «Найдено решение 12 из 304» at a step that completes a tour
    knight::CodeStep line; // meaningful only with a step
    knight::CallStack stack;
    knight::BoardShape board = knight::FullBoard;
    std::int32_t stepCount = 0; // of the run shown, 0 without one

    bool HasStep() const { return picture.step.has_value(); }
    std::int32_t Step() const { return HasStep() ? picture.step->step : 0; }
};

// How a view tells the step: with what the search does next (the quiz off), without it (the
// quiz on: that is what it asks), or concealed (a question waits: not even the board, the code
// or the stack may show the jump the search takes next).
enum class Telling { WithNext, WithoutNext, Concealed };

// Step `step` (1..run.StepCount()) of `run`.
StepView ViewOfStep(const knight::RecordedRun& run, std::int32_t step, Telling telling);

// No step: the words say why. `board` is the board of the run shown, if any, so that the panels
// keep its size.
StepView ViewOfNothing(const QString& words, knight::BoardShape board = knight::FullBoard,
                       std::int32_t stepCount = 0);
