/*
 * Gathers one step of a run into a StepView, drawing words, banner, code line and stack from a
 * single explanation, or makes a view without a step.
 */
#include "stepview.h"

#include "lesson/quiz.h"
#include "run/stepexplain.h"
#include "stepwords.h"

StepView ViewOfStep(const knight::RecordedRun& run, std::int32_t step, Telling telling) {
    StepView view;
    view.board = run.Shape();
    view.stepCount = run.StepCount();
    const knight::StepExplanation e = knight::ExplainStep(run, step);
    const bool concealed = telling == Telling::Concealed;
    // Only the picture takes the concealed copy; the calls below still read the full e.
    view.picture.step = concealed ? knight::quiz::Concealed(e) : e;
    view.picture.board = view.board;
    const knight::PackedPath& path = run.Packed(step);
    view.picture.length = path.Length();
    for (int m = 1; m <= view.picture.length; ++m)
        view.picture.path[m - 1] = path.At(m);
    view.picture.title = StepTitle(step, run.StepCount());
    view.words = StepWords(e, run.StepCount(), telling == Telling::WithNext);
    view.banner = TourBanner(e, run.TourCount());
    view.line = knight::CodeAt(e);
    view.stack = knight::CallStackAt(run, e);
    // The line and the stack came from the full e, so their jump is blanked here; a negative
    // highlighted must not reach the cast.
    if (concealed) {
        view.line.jump = -1;
        if (view.stack.highlighted >= 0)
            view.stack.frames[static_cast<std::size_t>(view.stack.highlighted)].jump = -1;
    }
    return view;
}

// picture.step stays empty, so HasStep() is false and Step() gives 0.
StepView ViewOfNothing(const QString& words, knight::BoardShape board, std::int32_t stepCount) {
    StepView view;
    view.words = words;
    view.board = board;
    view.stepCount = stepCount;
    return view;
}
