// «Угадай шаг»: before a step is shown, the student says what the search does next, one of the
// eight jumps in their order or back, and hears whether that was right and why. Everything
// follows from where the search goes on from after the step shown (OnwardFrom), which already
// knows how each jump from there stands and which one the search takes.
//
// The rules are free functions; a Session keeps one quiz going over the steps a replay shows.
// The texts are UTF-8, for the window to show as they are.
#pragma once

#include "run/recordedrun.h"
#include "run/stepexplain.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace knight::quiz {

// What is asked: nothing, every step, or only after the search has backed up, where it either
// goes on with the square's next jump or backs up further, the heart of backtracking.
enum class Mode : std::uint8_t { Off, EveryStep, Retreats };

// An answer: a jump 1..8, told by its place in the order the search tries the jumps from the
// square (with the fixed order, its own number), or Back.
inline constexpr int Back = 0;

// Whether `mode` asks at step `step` of `run`: one that has a step after it. From the path
// lengths alone, so that it costs next to nothing at every step the replay shows.
bool AsksAt(Mode mode, const RecordedRun& run, std::int32_t step);

// What the search does after the step `e` explains: the place of the jump it takes next, or
// Back.
int RightAnswer(const StepExplanation& e);

struct Verdict {
    bool right = false;
    std::string words; // «Верно: …» or «Неверно: …», and why

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// The verdict on `answer` (Back or 1..8) after the step `e` explains, a step with one after it.
Verdict Judge(const StepExplanation& e, int answer);

// Right answers against questions asked, and the current run of right answers.
struct Score {
    int asked = 0;
    int right = 0;
    int streak = 0;

    void Count(bool wasRight) {
        ++asked;
        right += wasRight ? 1 : 0;
        streak = wasRight ? streak + 1 : 0;
    }
    std::string Text() const; // «Угадано 3 из 5, подряд 2»

    friend bool operator==(const Score&, const Score&) = default;
};

// The question, as the window puts it over the words of the step shown; after a verdict, the
// short form that follows it.
std::string_view Question();
std::string_view NextQuestion();

// The step `e` explains as it is drawn while the question waits: the jump the search takes next
// looks like any other free jump not tried yet, so that the picture does not give it away.
StepExplanation Concealed(StepExplanation e);

// One quiz over the steps a replay shows: the mode, the question waiting if any, the score and
// the verdict on the last answer. It holds no run: each call is given the run shown, the same
// one until NewRun says otherwise.
//
// A verdict belongs to the run and the mode it was given in: a new run, board or start square
// (NewRun) and a change of mode drop it with the question waiting, so nothing of one quiz is
// left on the line of the next.
//
// Lifetime: a plain value, as long as the window that asks.
class Session {
public:
    Mode CurrentMode() const { return mode_; }
    // Asks as `mode` says from now on. A change drops the question waiting and the verdict, and
    // keeps the score; returns whether the mode changed. The caller then shows the step shown
    // once more (StepShown), where the new mode may ask.
    bool SetMode(Mode mode);

    // The replay now shows another run (another board or start square): a new quiz, with
    // nothing asked, no verdict and no score. The mode stays.
    void NewRun();

    // What the replay is to do after StepShown.
    enum class Reaction : std::uint8_t {
        None,  // go on as it was
        Ask,   // a question waits: pause, and draw the step with what comes next concealed
        RunOn, // only retreats are asked and this step is none: run on by itself to the next
    };
    // The replay shows step `step` of `run` (nullptr, or a step outside 1..its steps, when it
    // shows none), running or not. Whatever waited before is no longer asked.
    Reaction StepShown(const RecordedRun* run, std::int32_t step, bool running);

    bool IsAsking() const { return asking_; }
    // The step the question waiting is about; 0 when none waits.
    std::int32_t AskedStep() const { return asking_ ? step_ : 0; }

    struct Answered {
        Verdict verdict;
        std::int32_t show = 0; // the step the search really takes next, right answer or wrong
    };
    // Answers the question waiting with Back or a jump 1..8: counts it, keeps its verdict and
    // says which step to show next. `run` is the run StepShown was given. Nothing when no
    // question waits.
    std::optional<Answered> Answer(const RecordedRun& run, int answer);

    const Score& ScoreSoFar() const { return score_; }
    std::string ScoreText() const { return score_.Text(); }
    // The verdict on the last answer of this quiz, until a new run or mode.
    const std::optional<Verdict>& LastVerdict() const { return verdict_; }

    // The quiz's line: empty with the quiz off; else the question waiting, led by the verdict
    // just given if it is the first question since; the verdict alone while the replay runs on
    // to the next question; empty before any answer and once a question has gone unanswered.
    std::string Line() const;

private:
    Mode mode_ = Mode::Off;
    bool asking_ = false;
    std::int32_t step_ = 0; // the step asked about, while asking_
    Score score_;
    std::optional<Verdict> verdict_;
    // Whether verdict_ has not yet been followed by a question, and whether the question
    // waiting is the first one after it.
    bool verdictFresh_ = false;
    bool verdictLeads_ = false;
};

} // namespace knight::quiz
