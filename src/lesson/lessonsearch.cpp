#include "lessonsearch.h"

#include "engine/search.h"
#include "system/system.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

namespace knight {

namespace {

// The parts one after another. Text is only ever appended, never put in front of a string:
// GCC 12 at -O3 warns, wrongly, of overlapping copies in "text" + std::string.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

std::string SquareText(Square s) {
    if (s.col >= 1 && s.col <= 26 && s.row >= 1 && s.row <= 9)
        return {ColumnLetter(s.col), RowDigit(s.row)};
    return Join({"(column ", std::to_string(s.col), ", row ", std::to_string(s.row), ")"});
}

std::string Refusal(LessonInput reason, BoardShape board, Square start) {
    const std::string sides =
        Join({std::to_string(LessonMinSide), " to ", std::to_string(LessonMaxSide)});
    switch (reason) {
    case LessonInput::Valid:
        break;
    case LessonInput::ColumnsOutOfRange:
        return Join({"a lesson board has ", sides, " columns, not ", std::to_string(board.cols)});
    case LessonInput::RowsOutOfRange:
        return Join({"a lesson board has ", sides, " rows, not ", std::to_string(board.rows)});
    case LessonInput::StartOffBoard:
        return Join({"the start square ", SquareText(start), " is not on the ",
                     std::to_string(board.cols), "x", std::to_string(board.rows), " board"});
    }
    return "nothing is wrong with the lesson's board and start square";
}

void Refuse(BoardShape board, Square start) {
    const LessonInput reason = CheckLessonInput(board, start);
    if (reason != LessonInput::Valid)
        throw LessonInputError(reason, board, start);
}

// The search itself, telling a Sink (a LessonSink, or a class with the same two calls) of every
// step and tour. Call k of Visit stands on move k of the path; `taken` marks the squares of the
// path by their SquareNumber, so a square is free when its bit is clear.
template <class Sink> class Search {
public:
    Search(BoardShape board, Sink& sink) : board_(board), sink_(sink) {}

    LessonCounts Run(Square start) {
        taken_ = Bit(start);
        Visit(1, start, PackedPath{});
        return counts_;
    }

private:
    static std::uint32_t Bit(Square s) { return 1u << SquareNumber(s); }

    // The knight comes to `square` as move `move`; `before` is the path up to the move before.
    // Each call hands its path down by value, so a retreat records its caller's path as it
    // stands, with nothing to undo.
    void Visit(int move, Square square, const PackedPath before) {
        PackedPath path = before;
        path.Place(move, square);
        sink_.Step(++counts_.steps, path);
        if (move == board_.Squares())
            sink_.Tour(++counts_.tours, counts_.steps);
        // A complete tour goes through the loop too, as the main run's search does: every
        // square is taken, so no jump leads anywhere and the call returns.

        for (const auto& jump : Jumps) {
            const int col = square.col + jump[0];
            const int row = square.row + jump[1];
            if (col < 1 || col > board_.cols || row < 1 || row > board_.rows)
                continue;
            const Square target{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
            if ((taken_ & Bit(target)) != 0)
                continue;
            taken_ |= Bit(target);
            Visit(move + 1, target, path);
            taken_ &= ~Bit(target);
        }

        sink_.Step(++counts_.steps, before);
    }

    BoardShape board_;
    Sink& sink_;
    std::uint32_t taken_ = 0;
    LessonCounts counts_;
};

// Keeps what it hears in a LessonRun.
template <class Paths> class Keeper {
public:
    Keeper(Paths& paths, std::int32_t& steps, std::vector<std::int32_t>& tours)
        : paths_(paths), steps_(steps), tours_(tours) {}

    void Step(std::int32_t, const PackedPath& path) {
        paths_.Push(path);
        ++steps_;
    }
    void Tour(std::int32_t, std::int32_t step) { tours_.push_back(step); }

private:
    Paths& paths_;
    std::int32_t& steps_;
    std::vector<std::int32_t>& tours_;
};

// A run's first block, from the heap: enough for the runs of the boards up to 4x4, and only the
// part a run writes is ever touched. The next one is the smallest block of pages that large
// pages back, 2 MB, and each after that twice the one before.
constexpr std::size_t FirstSteps = std::size_t{1} << 16; // 1 MB
constexpr std::size_t PagesFromSteps = (std::size_t{2} << 20) / sizeof(PackedPath);

} // namespace

LessonRun::Paths::Paths() : data_(Take(FirstSteps)), capacity_(FirstSteps) {
}

LessonRun::Paths::Paths(const Paths& other)
    : data_(Take(other.capacity_)), size_(other.size_), capacity_(other.capacity_) {
    std::copy(other.data_, other.data_ + other.size_, data_);
}

LessonRun::Paths::~Paths() {
    Give(data_, capacity_);
}

bool LessonRun::Paths::FromPages(std::size_t capacity) {
    return capacity >= PagesFromSteps;
}

PackedPath* LessonRun::Paths::Take(std::size_t capacity) {
    if (capacity == 0)
        return nullptr;
    if (FromPages(capacity))
        return static_cast<PackedPath*>(
            ReservePages(capacity * sizeof(PackedPath), PageUse::FrontToBack));
    // Storage alone: a path is written before it is read, so none is made beforehand.
    return static_cast<PackedPath*>(
        ::operator new[](capacity * sizeof(PackedPath), std::align_val_t{alignof(PackedPath)}));
}

void LessonRun::Paths::Give(PackedPath* data, std::size_t capacity) noexcept {
    if (data == nullptr)
        return;
    if (FromPages(capacity))
        ReleasePages(data, capacity * sizeof(PackedPath));
    else
        ::operator delete[](data, std::align_val_t{alignof(PackedPath)});
}

void LessonRun::Paths::Grow() {
    const std::size_t capacity = std::max(PagesFromSteps, 2 * capacity_);
    PackedPath* data = Take(capacity);
    std::copy(data_, data_ + size_, data);
    Give(data_, capacity_);
    data_ = data;
    capacity_ = capacity;
}

void LessonRun::Paths::Swap(Paths& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

LessonInput CheckLessonInput(BoardShape board, Square start) {
    if (board.cols < LessonMinSide || board.cols > LessonMaxSide)
        return LessonInput::ColumnsOutOfRange;
    if (board.rows < LessonMinSide || board.rows > LessonMaxSide)
        return LessonInput::RowsOutOfRange;
    if (!board.Contains(start))
        return LessonInput::StartOffBoard;
    return LessonInput::Valid;
}

LessonInputError::LessonInputError(LessonInput reason, BoardShape board, Square start)
    : std::invalid_argument(Refusal(reason, board, start)), reason_(reason) {
}

LessonCounts StreamLesson(BoardShape board, Square start, LessonSink& sink) {
    Refuse(board, start);
    return Search<LessonSink>(board, sink).Run(start);
}

LessonRun SearchLesson(BoardShape board, Square start) {
    Refuse(board, start);
    LessonRun run(board, start);
    Keeper<LessonRun::Paths> keeper(run.paths_, run.steps_, run.tours_);
    Search<Keeper<LessonRun::Paths>>(board, keeper).Run(start);
    return run;
}

} // namespace knight
