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
    records_ = static_cast<Record*>(p);
}

SnapshotStore::~SnapshotStore() {
    munmap(records_, Bytes);
}

RunState State;

} // namespace knight
