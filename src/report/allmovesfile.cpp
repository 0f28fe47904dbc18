#include "allmovesfile.h"

#include "engine/runstate.h"
#include "fileio.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace knight {

namespace {

// Large, so that one system call carries thousands of lines; fixed, so that the file is never
// held in memory however long the run was.
constexpr std::size_t BufferBytes = std::size_t{1} << 20;

// Room kept free for the next line: more than the longest line, a tour line with a four-digit
// number ("%3d" widens rather than cuts), 25 squares and CR LF, and more than PutPathWide writes.
constexpr std::size_t LineRoom = 128;
static_assert(SolutionCapacity <= 9999 && 4 + 2 + 3 * SquareCount + 2 <= LineRoom,
              "the longest tour line fits the room kept for a line");

// Gathers lines into the buffer and hands it to the file whenever the next line might not fit.
class LineBuffer {
public:
    explicit LineBuffer(OutputFile& file)
        : file_(file), data_(std::make_unique_for_overwrite<char[]>(BufferBytes)) {}

    // Where the next line goes; there are LineRoom bytes from here.
    char* Line() {
        if (BufferBytes - used_ < LineRoom)
            Flush();
        return data_.get() + used_;
    }
    // Keeps the line that Line() handed out, up to just before `end`.
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - data_.get()); }
    void Flush() {
        file_.Write({data_.get(), used_});
        used_ = 0;
    }

private:
    OutputFile& file_;
    std::unique_ptr<char[]> data_;
    std::size_t used_ = 0;
};

// Every move of the snapshot that has a square, as letter, digit and one space.
char* PutPath(char* p, const SnapshotStore::Record& snapshot) {
    for (int m = 0; m < SquareCount; ++m) {
        if (snapshot.col[m] == 0)
            continue;
        p[0] = ColumnLetter(snapshot.col[m]);
        p[1] = RowDigit(snapshot.row[m]);
        p[2] = ' ';
        p += 3;
    }
    return p;
}

#if defined(__SSE2__)

// Turning the steps into text byte by byte, as PutPath does, takes about three times as long as
// writing the file; built 16 moves at a time in registers it takes about as long as the writing
// (bench/export_bench.cpp). SSE2 is part of every x86-64 CPU; elsewhere PutPath does all the work.

// Interleaving letters and digits with 16-bit spaces gives each move 4 bytes, so that an 8-byte
// half holds two moves as "a1  b3  ". Dropping the first move's second space leaves "a1 b3 " in
// its low 6 bytes.
inline __m128i PackTwoMoves(__m128i fourMoves) {
    const __m128i first = _mm_set1_epi64x(0x0000'0000'00FF'FFFF);
    const __m128i second = _mm_set1_epi64x(0x0000'FFFF'FF00'0000);
    return _mm_or_si128(_mm_and_si128(fourMoves, first),
                        _mm_and_si128(_mm_srli_epi64(fourMoves, 8), second));
}

// Stores the four moves of PackTwoMoves' result at p, 3 bytes each.
inline void PutFourMoves(char* p, __m128i packed) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), packed);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 6), _mm_unpackhi_epi64(packed, packed));
}

// Writes the 16 moves held in cols and rows, 3 bytes each, and 2 bytes of junk after them.
inline void PutSixteenMoves(char* p, __m128i cols, __m128i rows) {
    const __m128i spaces = _mm_set1_epi8(' ');
    const __m128i letters = _mm_add_epi8(cols, _mm_set1_epi8('a' - 1));
    const __m128i digits = _mm_add_epi8(rows, _mm_set1_epi8('0'));
    const __m128i low = _mm_unpacklo_epi8(letters, digits);
    const __m128i high = _mm_unpackhi_epi8(letters, digits);
    PutFourMoves(p, PackTwoMoves(_mm_unpacklo_epi16(low, spaces)));
    PutFourMoves(p + 12, PackTwoMoves(_mm_unpackhi_epi16(low, spaces)));
    PutFourMoves(p + 24, PackTwoMoves(_mm_unpacklo_epi16(high, spaces)));
    PutFourMoves(p + 36, PackTwoMoves(_mm_unpackhi_epi16(high, spaces)));
}

constexpr std::size_t WideWriteBytes = 2 * 3 * 16 + 2;
static_assert(WideWriteBytes <= LineRoom, "PutPathWide stays within the room kept for a line");

// PutPath for a snapshot whose moves 1..L all have a square and the rest none, which is every
// snapshot a search records; nullptr, having written nothing that counts, for any other.
// Writes WideWriteBytes from p whatever L is.
char* PutPathWide(char* p, const SnapshotStore::Record& snapshot) {
    // Moves 0..15 and 9..24: two loads that stay inside the record.
    const auto load = [](const std::uint8_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    };
    const __m128i cols0 = load(snapshot.col);
    const __m128i cols9 = load(snapshot.col + 9);
    const __m128i rows0 = load(snapshot.row);
    const __m128i rows9 = load(snapshot.row + 9);

    const __m128i zero = _mm_setzero_si128();
    const auto empty0 = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(cols0, zero)));
    const auto empty9 = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(cols9, zero)));
    const std::uint32_t occupied = ~(empty0 | empty9 << 9) & ((1u << SquareCount) - 1);
    if ((occupied & (occupied + 1)) != 0)
        return nullptr; // a move without a square before one with a square
    const int length = std::countr_zero(occupied + 1);

    PutSixteenMoves(p, cols0, rows0);
    // Moves 16..24 stand at 7..15 of the second loads; what is put after them is junk.
    PutSixteenMoves(p + 3 * 16, _mm_srli_si128(cols9, 7), _mm_srli_si128(rows9, 7));
    return p + 3 * length;
}

#endif

// The path of a step as its line shows it.
char* PutStepPath(char* p, const SnapshotStore::Record& snapshot) {
#if defined(__SSE2__)
    if (char* end = PutPathWide(p, snapshot))
        return end;
#endif
    return PutPath(p, snapshot);
}

char* PutPadded(char* p, std::int32_t n, int width) {
    char digits[12];
    const auto res = std::to_chars(digits, digits + sizeof digits, n);
    for (auto len = res.ptr - digits; len < width; ++len)
        *p++ = ' ';
    for (const char* d = digits; d != res.ptr; ++d)
        *p++ = *d;
    return p;
}

char* PutLineEnd(char* p) {
    p[0] = '\r';
    p[1] = '\n';
    return p + 2;
}

void WriteContents(OutputFile& file) {
    LineBuffer out(file);
    for (std::int32_t s = 1; s <= State.StepCount; ++s) {
        char* p = PutStepPath(out.Line(), State.StepHistory.Snapshot(s));
        out.Commit(PutLineEnd(p));
    }
    for (std::int32_t k = 1; k <= State.SolutionCount; ++k) {
        char* p = PutPadded(out.Line(), k, 3);
        *p++ = ' ';
        *p++ = ' ';
        p = PutPath(p, State.StepHistory.Snapshot(State.SolutionSteps[k]));
        out.Commit(PutLineEnd(p));
    }
    out.Flush();
}

// Anything at all under the name, a dangling symlink included: the link itself is looked at.
bool EntryExists(const std::string& name) {
    struct stat st;
    return ::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes the temporary file on every way out but success, open or not.
class TemporaryName {
public:
    explicit TemporaryName(std::string name) : name_(std::move(name)) {}
    ~TemporaryName() {
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    void Release() { name_.clear(); }

private:
    std::string name_;
};

// Gives the finished file its name unless the name is taken; false if it is. The check and the
// naming are one step of the file system, so an entry that appears meanwhile is never replaced.
bool PublishNoReplace(const std::string& temporary, const std::string& name) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw IoError(name, "создать", errno);
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name just the same.
    if (::link(temporary.c_str(), name.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        throw IoError(name, "создать", errno);
    }
    // The file is complete under its name now; should this fail, the temporary name is only a
    // second name of the same file, not worth failing the export for.
    ::unlink(temporary.c_str());
    return true;
}

} // namespace

AllMovesOutcome WriteAllMovesFile(const std::string& name, Durability durability) {
    // Spares writing up to 200 MB only to find the name taken; PublishNoReplace still decides.
    if (EntryExists(name))
        return AllMovesOutcome::AlreadyExists;

    // A leading dot keeps the temporary name out of the program's own names and out of sight.
    const std::string prefix = "." + name + ".";
    // Up to 200 MB each, the temporary files of exports that were killed would stay for good.
    RemoveAbandoned(prefix);
    try {
        OutputFile file = OutputFile::CreateUnique(prefix);
        TemporaryName temporary(file.Name());
        // Past the checked close, until the file has its name, the lock tells another export
        // tidying up that this finished file is no leftover.
        const OutputFile::LockHold lock = file.HoldLock();
        WriteContents(file);
        if (durability == Durability::Synced)
            file.Sync();
        file.Close();
        if (!PublishNoReplace(file.Name(), name))
            return AllMovesOutcome::AlreadyExists;
        temporary.Release();
    } catch (const IoError& e) {
        // The user asked for `name`; the temporary name is ours and means nothing to them.
        throw e.OfFile(name);
    }
    // The new name is an entry of the directory, and only the directory's sync keeps it.
    if (durability == Durability::Synced)
        SyncCurrentDirectory(name);
    return AllMovesOutcome::Written;
}

} // namespace knight
