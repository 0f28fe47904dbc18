#include "allmovesfile.h"

#include "engine/runstate.h"
#include "system/system.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace knight {

namespace {

// Large, so that one system call carries thousands of lines; fixed, so that the file is never
// held in memory however long the run was.
constexpr std::size_t BufferBytes = std::size_t{1} << 20;

// Room kept free for the next line: more than the longest line, a tour line with a four-digit
// number ("%3d" widens rather than cuts), 25 squares and CR LF, and more than PutPath writes.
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

// The text of two neighbouring moves, by their two codes side by side as the record holds them
// (10 bits): each move with a square as letter, digit and one space, a move without a square as
// nothing. 8 bytes an entry, so that one load and one store carry a pair; 8 KB in all.
struct PairText {
    char text[7];
    std::uint8_t length;
};
static_assert(sizeof(PairText) == 8);

constexpr int PairBits = 2 * PackedPath::MoveBits;
constexpr int PairsInPath = (SquareCount + 1) / 2;

constexpr auto PairTexts = [] {
    std::array<PairText, std::size_t{1} << PairBits> table{};
    for (unsigned codes = 0; codes < table.size(); ++codes) {
        PairText& t = table[codes];
        for (const unsigned code : {codes & PackedPath::CodeMask, codes >> PackedPath::MoveBits}) {
            if (code == 0 || code > SquareCount)
                continue; // no square; codes above 25 are never recorded
            const Square s = PackedPath::SquareOfCode(code);
            t.text[t.length++] = ColumnLetter(s.col);
            t.text[t.length++] = RowDigit(s.row);
            t.text[t.length++] = ' ';
        }
    }
    return table;
}();

constexpr std::size_t PathWriteBytes = 3 * (SquareCount - 1) + sizeof(PairText);
static_assert(4 + 2 + PathWriteBytes <= LineRoom, "PutPath stays within the room kept for a line");

// Every move of the snapshot that has a square, as letter, digit and one space; moves without a
// square, wherever they stand, give nothing. A pair at a time from the table, always all 13
// pairs and without a branch: a pair without a square adds nothing to p, so whatever it stored
// is overwritten by the next. Writes up to PathWriteBytes from p.
char* PutPath(char* p, const PackedPath& path) {
    const PackedPath::Bits bits = path.Raw();
#pragma GCC unroll 13
    for (int pair = 0; pair < PairsInPath; ++pair) {
        const PairText& t =
            PairTexts[static_cast<unsigned>(bits >> (PairBits * pair)) & ((1u << PairBits) - 1)];
        std::memcpy(p, &t, sizeof t);
        p += t.length;
    }
    return p;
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
        char* p = PutPath(out.Line(), State.StepHistory.Packed(s));
        out.Commit(PutLineEnd(p));
    }
    for (std::int32_t k = 1; k <= State.SolutionCount; ++k) {
        char* p = PutPadded(out.Line(), k, 3);
        *p++ = ' ';
        *p++ = ' ';
        p = PutPath(p, State.StepHistory.Packed(State.SolutionSteps[k]));
        out.Commit(PutLineEnd(p));
    }
    out.Flush();
}

// Removes the temporary file on every way out but success, open or not.
class TemporaryName {
public:
    explicit TemporaryName(std::string name) : name_(std::move(name)) {}
    ~TemporaryName() {
        if (!name_.empty())
            RemoveFile(name_);
    }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    void Release() { name_.clear(); }

private:
    std::string name_;
};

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
        // An export of up to 200 MB takes a while, and an interrupt meanwhile would otherwise
        // leave the file until the next export of this name in this directory.
        const RemovedOnInterrupt interrupted(file.Name());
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
