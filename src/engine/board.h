// The board, its squares and the fixed capacities of a run.
#pragma once

#include <bit>
#include <cstdint>

namespace knight {

inline constexpr int BoardSize = 5;                // columns a..e and rows 1..5
inline constexpr int SquareCount = 25;             // moves in a complete tour; deepest search depth
inline constexpr int HistoryCapacity = 10'000'000; // steps the step history can hold
inline constexpr int SolutionCapacity = 1000;      // tours whose step numbers can be kept

// A board square. Column 1..5 is shown as a..e, row 1..5 as 1..5; 0 in either means no square.
struct Square {
    std::uint8_t col = 0;
    std::uint8_t row = 0;

    friend bool operator==(Square, Square) = default;
};

// Squares numbered 1..25 column by column: a1 = 1, a5 = 5, b1 = 6, e5 = 25.
// Requires 1 <= col, row <= BoardSize.
constexpr int SquareNumber(Square s) {
    return BoardSize * (s.col - 1) + s.row;
}

// The letter and the digit a square is written with. Requires 1 <= col, row <= BoardSize.
constexpr char ColumnLetter(std::uint8_t col) {
    return static_cast<char>('a' + col - 1);
}
constexpr char RowDigit(std::uint8_t row) {
    return static_cast<char>('0' + row);
}

// A knight's path in 16 bytes, the form in which the step history keeps every step.
//
// Layout: one 128-bit number. Move m (1..25) takes bits 5(m - 1) to 5(m - 1) + 4 and holds the
// SquareNumber of its square, 1..25, or 0 for no square; bits 125..127 stay 0. Move 13 straddles
// the two 64-bit halves (bits 60..64). Five bits because 25 squares and "none" are 26 values, and
// 25 x 5 = 125 bits is the least that still reads any move by a shift and a mask, with no replay.
// The whole path is one aligned 16-byte value, so recording a step writes one 16-byte record.
class PackedPath {
public:
    __extension__ using Bits = unsigned __int128; // GCC and Clang have it on every 64-bit target
    static constexpr int MoveBits = 5;
    static constexpr unsigned CodeMask = (1u << MoveBits) - 1;

    // The move's SquareNumber, 0 for no square. 1 <= move <= SquareCount.
    constexpr unsigned Code(int move) const {
        return static_cast<unsigned>(bits_ >> Shift(move)) & CodeMask;
    }
    constexpr Square At(int move) const { return SquareOfCode(Code(move)); }

    // Puts a square on the board into a move that holds none.
    constexpr void Place(int move, Square s) {
        bits_ |= static_cast<Bits>(static_cast<unsigned>(SquareNumber(s))) << Shift(move);
    }
    constexpr void Clear(int move) { bits_ &= ~(static_cast<Bits>(CodeMask) << Shift(move)); }

    // The number of moves up to the last one with a square. For a path of moves 1..L with a
    // square and the rest without, as the search keeps it, that is L; it takes the highest bit
    // set, so it costs the same however long the path.
    constexpr int Length() const {
        const auto high = static_cast<std::uint64_t>(bits_ >> 64);
        const auto low = static_cast<std::uint64_t>(bits_);
        const int width = high != 0 ? 64 + static_cast<int>(std::bit_width(high))
                                    : static_cast<int>(std::bit_width(low));
        return (width + MoveBits - 1) / MoveBits;
    }

    // All 128 bits, for readers that take several moves at a time.
    constexpr Bits Raw() const { return bits_; }

    static constexpr Square SquareOfCode(unsigned code) {
        if (code == 0)
            return {};
        return {static_cast<std::uint8_t>((code - 1) / BoardSize + 1),
                static_cast<std::uint8_t>((code - 1) % BoardSize + 1)};
    }

    friend constexpr bool operator==(PackedPath, PackedPath) = default;

private:
    static constexpr int Shift(int move) { return MoveBits * (move - 1); }

    Bits bits_ = 0;
};
static_assert(BoardSize * BoardSize < (1 << PackedPath::MoveBits),
              "every square and \"none\" have a code of their own");
static_assert(SquareCount * PackedPath::MoveBits <= 128, "a whole path fits the 128 bits");
static_assert(sizeof(PackedPath) == 16 && alignof(PackedPath) == 16,
              "a snapshot is one aligned 16-byte value");

} // namespace knight
