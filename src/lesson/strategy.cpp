#include "strategy.h"

#include "engine/search.h"

#include <algorithm>
#include <numeric>

namespace knight {

namespace {

// One search with a strategy, everything it keeps in one object: the board's free squares, the
// path, and the figures so far.
class StrategySearch {
public:
    StrategySearch(BoardShape board, const Strategy& strategy,
                   std::vector<std::vector<Square>>* tours)
        : board_(board), strategy_(strategy), tours_(tours) {}

    StrategyFigures Run(Square start) {
        Enter(start, 1);
        return figures_;
    }

private:
    bool Free(int col, int row) const {
        return col >= 1 && col <= board_.cols && row >= 1 && row <= board_.rows &&
               !taken_[col][row];
    }
    bool Free(Square s) const { return Free(s.col, s.row); }

    // Where jump j (1..8) from `from` lands; no square (0, 0) off the board.
    Square Target(Square from, int jump) const {
        const int col = from.col + Jumps[jump - 1][0];
        const int row = from.row + Jumps[jump - 1][1];
        if (col < 1 || col > board_.cols || row < 1 || row > board_.rows)
            return {};
        return {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
    }

    int FreeOnward(Square from) const {
        int n = 0;
        for (int j = 1; j <= 8; ++j)
            if (const Square t = Target(from, j); t.col != 0 && Free(t))
                ++n;
        return n;
    }

    // The jumps from `from` in the order the strategy tries them.
    JumpOrder OrderFrom(Square from) const {
        if (strategy_.kind == StrategyKind::Order)
            return strategy_.order;
        JumpOrder order = FixedJumpOrder;
        if (strategy_.kind != StrategyKind::Warnsdorff)
            return order;
        // The fewest free onward jumps first; a jump off the board or onto the path goes last,
        // where it is never taken anyway. Ties keep the fixed order.
        std::array<int, 9> onward{};
        for (int j = 1; j <= 8; ++j) {
            const Square t = Target(from, j);
            onward[j] = t.col != 0 && Free(t) ? FreeOnward(t) : 9;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&onward](int a, int b) { return onward[a] < onward[b]; });
        return order;
    }

    // Whether, with the knight on `at`, some free square has no way in, or two have only one
    // way in each: no tour can go on from here. A square's ways in are its free neighbours and
    // the knight's own square.
    bool Hopeless(Square at) const {
        int single = 0;
        int free = 0;
        for (int col = 1; col <= board_.cols; ++col)
            for (int row = 1; row <= board_.rows; ++row) {
                if (!Free(col, row))
                    continue;
                ++free;
                const Square s{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
                int ways = FreeOnward(s);
                for (int j = 1; j <= 8; ++j)
                    if (Target(s, j) == at)
                        ++ways;
                if (ways == 0)
                    return true;
                if (ways == 1)
                    ++single;
            }
        return free > 1 && single > 1;
    }

    void Step() { ++figures_.steps; }

    // A call of the search: the knight on `s` as its move `move`.
    void Enter(Square s, int move) {
        taken_[s.col][s.row] = true;
        path_[static_cast<std::size_t>(move - 1)] = s;
        Step();
        bool wentOn = false;
        if (move == board_.Squares()) {
            ++figures_.tours;
            if (figures_.stepsToFirstTour == 0)
                figures_.stepsToFirstTour = figures_.steps;
            if (tours_ != nullptr)
                tours_->emplace_back(path_.begin(), path_.begin() + move);
        } else {
            for (const int jump : OrderFrom(s)) {
                const Square t = Target(s, jump);
                if (t.col == 0 || !Free(t))
                    continue;
                if (strategy_.kind == StrategyKind::Cut) {
                    taken_[t.col][t.row] = true;
                    const bool hopeless = move + 1 < board_.Squares() && Hopeless(t);
                    taken_[t.col][t.row] = false;
                    if (hopeless) {
                        ++figures_.cuts;
                        continue;
                    }
                }
                wentOn = true;
                Enter(t, move + 1);
            }
            if (!wentOn)
                ++figures_.deadEnds;
        }
        taken_[s.col][s.row] = false;
        Step();
    }

    BoardShape board_;
    Strategy strategy_;
    std::vector<std::vector<Square>>* tours_;
    bool taken_[BoardSize + 1][BoardSize + 1] = {};
    std::array<Square, SquareCount> path_{};
    StrategyFigures figures_;
};

} // namespace

std::optional<JumpOrder> ParseJumpOrder(std::string_view text) {
    JumpOrder order{};
    std::size_t n = 0;
    bool seen[9] = {};
    for (const char c : text) {
        if (c == ' ' || c == ',')
            continue;
        if (c < '1' || c > '8' || n == order.size() || seen[c - '0'])
            return std::nullopt;
        seen[c - '0'] = true;
        order[n++] = c - '0';
    }
    if (n != order.size())
        return std::nullopt;
    return order;
}

JumpOrder RotatedOrder(int k) {
    JumpOrder order{};
    for (int i = 0; i < 8; ++i)
        order[static_cast<std::size_t>(i)] = (k + i) % 8 + 1;
    return order;
}

StrategyFigures SearchWithStrategy(BoardShape board, Square start, const Strategy& strategy,
                                   std::vector<std::vector<Square>>* tours) {
    return StrategySearch(board, strategy, tours).Run(start);
}

} // namespace knight
