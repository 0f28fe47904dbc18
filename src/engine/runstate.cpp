#include "runstate.h"

#include <new>
#include <sys/mman.h>

namespace knight {

SnapshotStore::SnapshotStore() {
    void* p = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // A run writes the store front to back; huge pages turn tens of thousands of first-touch
    // faults into a few hundred. Advice only: without it the store works the same, just slower.
    madvise(p, Bytes, MADV_HUGEPAGE);
    records_ = static_cast<PackedPath*>(p);
}

SnapshotStore::~SnapshotStore() {
    munmap(records_, Bytes);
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
    PackedPath packed;
    for (int m = 1; m <= SquareCount; ++m)
        if (path.col[m - 1] != 0)
            packed.Place(m, {path.col[m - 1], path.row[m - 1]});
    Put(step, packed);
}

RunState State;

} // namespace knight
