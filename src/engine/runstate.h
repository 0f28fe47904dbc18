// The state of one search run, process-wide: one instance for the life of the process.
#pragma once

#include "board.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace knight {

// What a run keeps in the step history.
enum class StepsKept : std::uint8_t {
    Every, // every step: for the window, which browses, replays, draws and exports them
    Tours, // only the steps that complete a tour, all the report reads; the other records are
           // left as they were, for a run that nothing else reads (the command line's without
           // the export)
};

// The path of the knight at every step of a search, kept as full snapshots so that any step
// can be read back by its number alone, without replaying the steps before it.
//
// Layout: step-major, one PackedPath of 16 bytes per step (see board.h: move m in bits
// 5(m - 1)..5(m - 1) + 4 as its SquareNumber, 0 for none), record s - 1 for step s. A step is
// one aligned 16-byte write and a run writes the store strictly sequentially, so a run backs
// 16 bytes of memory a step. Records of one byte per column and row, 50 bytes a step, were
// measured against it and lost: laid out step-major they took about 1.4 times its CPU time warm
// and 2.2 times on first touch, laid out move-major 3.9 and 4.3 times.
//
// The whole capacity is reserved once (ReservePages), when the first run starts, and never
// zero-filled by us: pages are only backed by memory once a run writes them, so a short run costs
// what it uses. Not at start-up: a refusal there would end the process before it could say why.
// Records above the current StepCount may hold an earlier run's snapshots and are never read.
class SnapshotStore {
public:
    // A snapshot spelled out one byte per column and row, in move order (index m - 1 for move
    // m), as PathCol and PathRow hold a path: for code that wants a whole step at once.
    struct Path {
        std::uint8_t col[SquareCount];
        std::uint8_t row[SquareCount];
    };

    SnapshotStore() = default;
    ~SnapshotStore();
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;

    // 1 <= step <= HistoryCapacity, 1 <= move <= SquareCount. A move without a square reads as
    // column and row 0.
    Square At(std::int32_t step, int move) const { return records_[step - 1].At(move); }
    std::uint8_t Col(std::int32_t step, int move) const { return At(step, move).col; }
    std::uint8_t Row(std::int32_t step, int move) const { return At(step, move).row; }
    // The length of the path at `step`: a search always records moves 1..L with a square and
    // the rest without. A few instructions, whatever the length.
    int PathLength(std::int32_t step) const { return records_[step - 1].Length(); }

    const PackedPath& Packed(std::int32_t step) const { return records_[step - 1]; }
    void Put(std::int32_t step, const PackedPath& path) { records_[step - 1] = path; }

    // Reserves the capacity unless that is done; every step is read or written after it. Throws
    // PagesRefused (a std::bad_alloc) when the system refuses. `kept` tells how the first run
    // will write it.
    void Reserve(StepsKept kept = StepsKept::Every);

    Path Snapshot(std::int32_t step) const;
    // Each move of `path` holds a square on the board, or column and row 0. The search records
    // through Put; this is for snapshots made by hand.
    void SetSnapshot(std::int32_t step, const Path& path);

    static constexpr std::size_t Bytes =
        sizeof(PackedPath) * static_cast<std::size_t>(HistoryCapacity);

private:
    PackedPath* records_ = nullptr;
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
    // Whether the run went through to its end, so that its results may be browsed, replayed
    // and drawn; false after a reset, and during a run or one a failure stopped half-way.
    bool RunFinished = false;
};

extern RunState State;

} // namespace knight
