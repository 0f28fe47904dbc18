/*
 * Holds the step history's page reservation and the process-wide State, and converts between
 * packed records and byte-per-coordinate paths.
 */
#include "runstate.h"

#include "system/system.h"

namespace knight {

SnapshotStore::~SnapshotStore() {
    if (records_ != nullptr)
        ReleasePages(records_, Bytes);
}

void SnapshotStore::Reserve(StepsKept kept) {
    // Only the first call's `kept` counts; later calls keep the existing reservation.
    if (records_ == nullptr)
        records_ = static_cast<PackedPath*>(ReservePages(
            Bytes, kept == StepsKept::Every ? PageUse::FrontToBack : PageUse::Scattered));
}

SnapshotStore::Path SnapshotStore::Snapshot(std::int32_t step) const {
    Path path;
    for (int m = 1; m <= SquareCount; ++m) {
        const Square s = At(step, m);
        path.col[m - 1] = s.col;
        path.row[m - 1] = s.row;
    }
    return path;
}

void SnapshotStore::SetSnapshot(std::int32_t step, const Path& path) {
    Reserve();
    PackedPath packed;
    // An empty move must be skipped: SquareNumber of column 0, row 0 is -5, whose bits would spill
    // into later moves.
    for (int m = 1; m <= SquareCount; ++m)
        if (path.col[m - 1] != 0)
            packed.Place(m, {path.col[m - 1], path.row[m - 1]});
    Put(step, packed);
}

RunState State;

} // namespace knight
