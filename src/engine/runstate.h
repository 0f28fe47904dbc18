// The state of one search run, process-wide: one instance for the life of the process.
#pragma once

#include "board.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace knight {

// The path of the knight at every step of a search, kept as full snapshots so that any step
// can be read back by its number alone, without replaying the steps before it.
//
// Layout: step-major. Record s holds the 25 column bytes of step s, then its 25 row bytes, so a
// step is one contiguous 50-byte copy and a run writes the store strictly sequentially. (The
// benchmark measures the move-major layout against it: see bench/.)
//
// The whole capacity is reserved once as one anonymous mapping that is never zero-filled by us:
// pages are only backed by memory once a run writes them, so a short run costs what it uses.
// Records above the current StepCount may hold an earlier run's snapshots and are never read.
class SnapshotStore {
public:
    struct Record {
        std::uint8_t col[SquareCount];
        std::uint8_t row[SquareCount];
    };
    static_assert(sizeof(Record) == 2 * SquareCount, "a record is exactly 50 packed bytes");

    SnapshotStore();
    ~SnapshotStore();
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;

    // 1 <= step <= HistoryCapacity, 1 <= move <= SquareCount.
    std::uint8_t Col(std::int32_t step, int move) const { return records_[step - 1].col[move - 1]; }
    std::uint8_t Row(std::int32_t step, int move) const { return records_[step - 1].row[move - 1]; }
    Square At(std::int32_t step, int move) const { return {Col(step, move), Row(step, move)}; }
    // The length of the path at `step`: a search always records moves 1..L with a square and
    // the rest without, so this is the number of moves before the first one without a square.
    int PathLength(std::int32_t step) const {
        const Record& r = records_[step - 1];
        int length = 0;
        while (length < SquareCount && r.col[length] != 0)
            ++length;
        return length;
    }
    const Record& Snapshot(std::int32_t step) const { return records_[step - 1]; }
    Record& Snapshot(std::int32_t step) { return records_[step - 1]; }

    static constexpr std::size_t Bytes = sizeof(Record) * static_cast<std::size_t>(HistoryCapacity);

private:
    Record* records_;
};

// Everything a run leaves behind, together in one place. Arrays indexed by move or by square
// are 1-based like the moves and squares themselves; element 0 is unused.
struct RunState {
    std::uint8_t PathCol[SquareCount + 1] = {}; // column of each move of the current path; 0 = none
    std::uint8_t PathRow[SquareCount + 1] = {}; // row of each move of the current path; 0 = none
    std::uint8_t Visited[BoardSize + 1][BoardSize + 1] = {}; // [column][row]: 1 = on the path
    std::int32_t StepCount = 0;                              // steps recorded so far in this run
    std::int32_t SolutionCount = 0;                          // tours found so far in this run
    std::int32_t SolutionSteps[SolutionCapacity + 1] = {};   // [k]: step that completed tour k
    std::int32_t ShownSolution = 0; // tour on show in the browser; 0 = none yet
    std::int32_t ReplayStep = 0;    // step on show in the replay; 0 = none yet
    std::string ReportFileName;     // report of the current run; empty until the first run
    SnapshotStore StepHistory;      // the path at steps 1..StepCount
};

extern RunState State;

} // namespace knight
