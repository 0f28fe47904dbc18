// The search for a lesson: the program's search on a board of its own size, 3 to 5 columns by 3
// to 5 rows, from a start square of the teacher's choosing, kept whole for the step window.
//
// It is the search of the main run written once more as a class would write it, a recursive
// procedure with everything it keeps in one object of its own: the main run's state and its
// step history stay untouched, so a lesson can run beside a main run, before or after it. It
// tries the jumps in the same order (Jumps) and records a step at the same moments: whenever a
// call puts the knight on its square, and whenever a call rubs it out and returns, the start
// square's call too, whose return is the run's last step with an empty path. So on the 5x5
// board it makes the main run's steps and tours, step for step.
//
// Squares keep the 5x5 board's coordinates (see recordedrun.h), so a step is the same 16-byte
// PackedPath as in the main run's history.
#pragma once

#include "engine/board.h"
#include "run/recordedrun.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace knight {

// The sides a lesson board may have, columns and rows alike.
inline constexpr int LessonMinSide = 3;
inline constexpr int LessonMaxSide = BoardSize;

// What is wrong with a lesson's board and start square, if anything.
enum class LessonInput : std::uint8_t {
    Valid,
    ColumnsOutOfRange, // the board's columns are not 3..5
    RowsOutOfRange,    // the board's rows are not 3..5
    StartOffBoard,     // the start square is not one of the board's squares
};

// The first thing wrong with `board` and `start`, in the order above, or Valid.
LessonInput CheckLessonInput(BoardShape board, Square start);

// What a lesson search throws for a board or start square that CheckLessonInput refuses, before
// it makes any step. what() says what was wrong, in English, for a log.
class LessonInputError : public std::invalid_argument {
public:
    LessonInputError(LessonInput reason, BoardShape board, Square start);
    LessonInput Reason() const { return reason_; }

private:
    LessonInput reason_;
};

// Hears of the steps and tours of a lesson search as the search makes them, so that a caller
// can use them without keeping them.
class LessonSink {
public:
    virtual ~LessonSink() = default;
    // Step `step`, counted from 1, left the knight's path as `path`. The reference is valid
    // for the call only.
    virtual void Step(std::int32_t step, const PackedPath& path) = 0;
    // Tour `tour`, counted from 1, was completed at step `step`: called just after that step's
    // Step, while the path is the tour.
    virtual void Tour(std::int32_t tour, std::int32_t step) = 0;
};

// How many steps and tours a search made.
struct LessonCounts {
    std::int32_t steps = 0;
    std::int32_t tours = 0;

    friend bool operator==(LessonCounts, LessonCounts) = default;
};

// Searches `board` for every knight's tour from `start`, telling `sink` of each step and tour
// in order. Throws LessonInputError for what CheckLessonInput refuses. Whatever the sink throws
// ends the search and passes on; nothing is left behind.
LessonCounts StreamLesson(BoardShape board, Square start, LessonSink& sink);

// A lesson search kept whole: its path at every step and the steps of its tours, for the step
// window to read as it reads the main run. 16 bytes a step: 71 322 steps, about 1.1 MB, for the
// run from a1 on 4x5; 3 470 158 steps, about 56 MB, for the 5x5 board's run from a1.
//
// Lifetime: a value of its own; it stays valid, and so does everything read from it, for as
// long as it lives.
class LessonRun final : public RecordedRun {
public:
    BoardShape Shape() const override { return board_; }
    std::int32_t StepCount() const override { return steps_; }
    const PackedPath& Packed(std::int32_t s) const override {
        return paths_.At(static_cast<std::size_t>(s - 1));
    }
    std::int32_t TourCount() const override { return static_cast<std::int32_t>(tours_.size()); }
    std::int32_t TourStep(std::int32_t k) const override {
        return tours_[static_cast<std::size_t>(k - 1)];
    }

    // The square the search started from, move 1 of every path but the last step's.
    Square Start() const { return start_; }

private:
    friend LessonRun SearchLesson(BoardShape board, Square start);
    LessonRun(BoardShape board, Square start) : board_(board), start_(start) {}

public:
    // The paths of a run in one block, [s - 1] for step s, which doubles when the run fills it.
    // A short run stays in a small block from the heap, most often one used before and so
    // already backed by memory. A longer one moves to the system's pages, asked for as memory
    // written front to back: large pages where the system has them, which a run backs at a
    // fraction of a nanosecond a step where small ones, a fault every 4 KB, cost several.
    class Paths {
    public:
        Paths();
        Paths(const Paths& other);
        Paths(Paths&& other) noexcept { Swap(other); }
        Paths& operator=(Paths other) noexcept {
            Swap(other);
            return *this;
        }
        ~Paths();

        const PackedPath& At(std::size_t i) const { return data_[i]; }
        void Push(const PackedPath& path) {
            if (size_ == capacity_)
                Grow();
            data_[size_++] = path;
        }

    private:
        static bool FromPages(std::size_t capacity);
        static PackedPath* Take(std::size_t capacity);
        static void Give(PackedPath* data, std::size_t capacity) noexcept;
        void Grow();
        void Swap(Paths& other) noexcept;

        PackedPath* data_ = nullptr;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };

private:
    BoardShape board_;
    Square start_;
    Paths paths_;
    std::int32_t steps_ = 0;
    std::vector<std::int32_t> tours_; // [k - 1]: the step that completed tour k
};

// The lesson search on `board` from `start`, kept whole. Throws LessonInputError for what
// CheckLessonInput refuses.
LessonRun SearchLesson(BoardShape board, Square start);

} // namespace knight
