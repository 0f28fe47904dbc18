// The board, its squares and the fixed capacities of a run.
#pragma once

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

} // namespace knight
