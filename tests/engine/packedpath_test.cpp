// The 16-byte record of a step: every square and "none" read back from every move, whatever
// the neighbouring moves hold, and the path length of every length a path can have.
#include "engine/board.h"
#include "engine/runstate.h"

#include <gtest/gtest.h>

#include <vector>

namespace knight {
namespace {

std::vector<Square> EverySquareAndNone() {
    std::vector<Square> values{Square{}};
    for (std::uint8_t col = 1; col <= BoardSize; ++col)
        for (std::uint8_t row = 1; row <= BoardSize; ++row)
            values.push_back({col, row});
    return values;
}

// The other moves hold a square each: e5 has the highest code, a1 the lowest, so between them
// they show any bit of a neighbour that a write sets or clears by mistake.
Square Neighbour(int move) {
    return move % 2 == 0 ? Square{5, 5} : Square{1, 1};
}

// Through the store as readers see it: At, Col, Row and the spelled-out snapshot, around moves
// left empty and around moves all taken.
TEST(PackedPath, EverySquareAndNoneReadBackAtEveryMove) {
    SnapshotStore& store = State.StepHistory;
    store.Reserve(); // as a run does before its first step
    for (int move = 1; move <= SquareCount; ++move) {
        for (const Square value : EverySquareAndNone()) {
            SCOPED_TRACE(::testing::Message()
                         << "move " << move << " square " << int{value.col} << int{value.row});
            SnapshotStore::Path alone = {};
            SnapshotStore::Path crowded = {};
            for (int m = 1; m <= SquareCount; ++m) {
                const Square s = m == move ? value : Neighbour(m);
                crowded.col[m - 1] = s.col;
                crowded.row[m - 1] = s.row;
            }
            alone.col[move - 1] = value.col;
            alone.row[move - 1] = value.row;
            store.SetSnapshot(1, alone);
            store.SetSnapshot(2, crowded);

            for (int m = 1; m <= SquareCount; ++m) {
                ASSERT_EQ(store.At(1, m), m == move ? value : Square{}) << "alone, move " << m;
                ASSERT_EQ(store.At(2, m), m == move ? value : Neighbour(m))
                    << "crowded, move " << m;
            }
            EXPECT_EQ(store.Col(2, move), value.col);
            EXPECT_EQ(store.Row(2, move), value.row);
            const SnapshotStore::Path back = store.Snapshot(2);
            for (int m = 0; m < SquareCount; ++m) {
                EXPECT_EQ(back.col[m], crowded.col[m]);
                EXPECT_EQ(back.row[m], crowded.row[m]);
            }
        }
    }
}

// Place and Clear as the search uses them, on a path whose other moves are all taken.
TEST(PackedPath, PlaceAndClearTouchOnlyTheirMove) {
    for (int move = 1; move <= SquareCount; ++move) {
        PackedPath full;
        for (int m = 1; m <= SquareCount; ++m)
            if (m != move)
                full.Place(m, Neighbour(m));
        for (const Square value : EverySquareAndNone()) {
            if (value.col == 0)
                continue;
            PackedPath path = full;
            path.Place(move, value);
            ASSERT_EQ(path.At(move), value) << "move " << move;
            path.Clear(move);
            ASSERT_EQ(path, full) << "move " << move;
        }
    }
}

// Lengths 0..25 with the last move's code at either end of the range, so that a length read
// from the highest bit set is not off by one.
TEST(PackedPath, EveryLengthReadsBack) {
    SnapshotStore& store = State.StepHistory;
    store.Reserve(); // as a run does before its first step
    for (const Square last : {Square{1, 1}, Square{5, 5}}) {
        for (int length = 0; length <= SquareCount; ++length) {
            SCOPED_TRACE(::testing::Message()
                         << "length " << length << " ending in " << int{last.col} << int{last.row});
            PackedPath path;
            for (int m = 1; m <= length; ++m)
                path.Place(m, m == length ? last : Neighbour(m + 1));
            EXPECT_EQ(path.Length(), length);

            const std::int32_t step = length + 1;
            store.Put(step, path);
            EXPECT_EQ(store.PathLength(step), length);
            for (int m = 1; m <= SquareCount; ++m) {
                const Square expected =
                    m > length ? Square{} : (m == length ? last : Neighbour(m + 1));
                ASSERT_EQ(store.At(step, m), expected) << "move " << m;
            }
        }
    }
}

} // namespace
} // namespace knight
