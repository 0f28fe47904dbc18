// A finished search as the step window shows it: the board it ran on, its path at every step and
// the steps that completed its tours. The main window's last run is one; a lesson run on a
// smaller board is another.
//
// A board of C columns and R rows (3 <= C, R <= 5) keeps its squares in the 5x5 board's
// coordinates, columns 1..C lettered from a and rows 1..R numbered from 1, so that the 16-byte
// snapshots of the 5x5 board hold its paths as they are.
#pragma once

#include "engine/board.h"

#include <cstdint>

namespace knight {

struct BoardShape {
    int cols = BoardSize;
    int rows = BoardSize;

    int Squares() const { return cols * rows; }
    bool Contains(Square s) const {
        return s.col >= 1 && s.col <= cols && s.row >= 1 && s.row <= rows;
    }

    friend bool operator==(BoardShape, BoardShape) = default;
};

inline constexpr BoardShape FullBoard{};

// Lifetime: valid until its source starts another run or resets.
class RecordedRun {
public:
    virtual ~RecordedRun() = default;

    virtual BoardShape Shape() const = 0;
    virtual std::int32_t StepCount() const = 0;
    // The path at step s, 1 <= s <= StepCount().
    virtual const PackedPath& Packed(std::int32_t s) const = 0;
    virtual std::int32_t TourCount() const = 0;
    // The step that completed tour k, 1 <= k <= TourCount(), rising with k.
    virtual std::int32_t TourStep(std::int32_t k) const = 0;

    int PathLength(std::int32_t s) const { return Packed(s).Length(); }
    Square At(std::int32_t s, int move) const { return Packed(s).At(move); }
    // Whether step s backs out of a square: its path is shorter than the step before's. Any
    // other step is an entry, step 1 the entry into the start square.
    bool IsRetreat(std::int32_t s) const { return s > 1 && PathLength(s) < PathLength(s - 1); }
};

// The main window's last run, read from State.
const RecordedRun& MainRun();

} // namespace knight
