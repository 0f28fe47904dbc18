#include "strategy.h"

#include "engine/search.h"

#include <algorithm>

namespace knight {

namespace {

// The squares a strategy's search has taken, and what a strategy makes of them from the square
// the knight stands on: the order of its jumps and the branches it cuts.
class Taken {
public:
    explicit Taken(BoardShape board) : board_(board) {}

    void Set(Square s, bool taken) { taken_[s.col][s.row] = taken; }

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

    // Whether, with the knight on `at`, some free square has no way in, or two have only one
    // way in each: no tour can go on from here. A square's ways in are its free neighbours and
    // the knight's own square. The reason names the first such squares, column by column.
    CutReason Hopeless(Square at) const {
        CutReason single;
        for (int col = 1; col <= board_.cols; ++col)
            for (int row = 1; row <= board_.rows; ++row) {
                if (!Free(col, row))
                    continue;
                const Square s{static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
                int ways = FreeOnward(s);
                for (int j = 1; j <= 8; ++j)
                    if (Target(s, j) == at)
                        ++ways;
                if (ways == 0)
                    return {s, {}};
                if (ways == 1) {
                    if (single.lone.col != 0)
                        return {single.lone, s};
                    single.lone = s;
                }
            }
        return {};
    }

    // How `strategy` tries the jumps from `at`, the last square of a path of `move` moves
    // whose squares are the taken ones.
    JumpPlan Plan(const Strategy& strategy, Square at, int move) const {
        JumpPlan plan;
        switch (strategy.kind) {
        case StrategyKind::FixedOrder:
            break;
        case StrategyKind::Order:
            plan.rule = JumpPlan::Rule::Order;
            for (std::size_t i = 0; i < 8; ++i)
                plan.order[i] = static_cast<std::uint8_t>(strategy.order[i]);
            break;
        case StrategyKind::Warnsdorff: {
            plan.rule = JumpPlan::Rule::Warnsdorff;
            for (int j = 1; j <= 8; ++j)
                if (const Square t = Target(at, j); t.col != 0 && Free(t))
                    plan.onward[static_cast<std::size_t>(j - 1)] =
                        static_cast<std::int8_t>(FreeOnward(t));
            // The fewest free onward jumps first; a jump off the board or onto the path goes
            // last, where it is never taken anyway. Ties keep the fixed order.
            const auto key = [&plan](std::uint8_t j) {
                const int n = plan.onward[static_cast<std::size_t>(j - 1)];
                return n < 0 ? 9 : n;
            };
            std::stable_sort(plan.order.begin(), plan.order.end(),
                             [&key](std::uint8_t a, std::uint8_t b) { return key(a) < key(b); });
            break;
        }
        case StrategyKind::Cut:
            plan.rule = JumpPlan::Rule::Cut;
            // The last free square ends a tour however it stands.
            if (move + 1 >= board_.Squares())
                break;
            for (int j = 1; j <= 8; ++j) {
                const Square t = Target(at, j);
                if (t.col == 0 || !Free(t))
                    continue;
                Taken after = *this;
                after.Set(t, true);
                plan.cut[static_cast<std::size_t>(j - 1)] = after.Hopeless(t);
            }
            break;
        }
        for (std::size_t i = 0; i < 8; ++i)
            plan.place[plan.order[i] - 1u] = static_cast<std::uint8_t>(i + 1);
        return plan;
    }

private:
    BoardShape board_;
    bool taken_[BoardSize + 1][BoardSize + 1] = {};
};

// One search with a strategy, everything it keeps in one object: the board's free squares, the
// path, and the figures so far; and, when asked, every step's path and every tour's step.
class StrategySearch {
public:
    StrategySearch(BoardShape board, const Strategy& strategy,
                   std::vector<std::vector<Square>>* tours, StrategySteps* steps)
        : board_(board), strategy_(strategy), taken_(board), tours_(tours), steps_(steps) {}

    StrategyFigures Run(Square start) {
        Enter(start, 1);
        return figures_;
    }

private:
    void Step() {
        ++figures_.steps;
        if (steps_ != nullptr)
            steps_->Step(path_);
    }

    // A call of the search: the knight on `s` as its move `move`.
    void Enter(Square s, int move) {
        taken_.Set(s, true);
        path_.Place(move, s);
        Step();
        if (move == board_.Squares()) {
            ++figures_.tours;
            if (figures_.stepsToFirstTour == 0)
                figures_.stepsToFirstTour = figures_.steps;
            if (steps_ != nullptr)
                steps_->Tour(figures_.steps);
            if (tours_ != nullptr) {
                std::vector<Square>& tour = tours_->emplace_back();
                for (int m = 1; m <= move; ++m)
                    tour.push_back(path_.At(m));
            }
        } else {
            bool wentOn = false;
            const JumpPlan plan = taken_.Plan(strategy_, s, move);
            for (const int jump : plan.order) {
                const Square t = taken_.Target(s, jump);
                if (t.col == 0 || !taken_.Free(t))
                    continue;
                if (plan.IsCut(jump)) {
                    ++figures_.cuts;
                    continue;
                }
                wentOn = true;
                Enter(t, move + 1);
            }
            if (!wentOn)
                ++figures_.deadEnds;
        }
        taken_.Set(s, false);
        path_.Clear(move);
        Step();
    }

    BoardShape board_;
    Strategy strategy_;
    Taken taken_;
    std::vector<std::vector<Square>>* tours_;
    StrategySteps* steps_;
    PackedPath path_;
    StrategyFigures figures_;
};

} // namespace

JumpPlan PlanFrom(BoardShape board, const Strategy& strategy, const PackedPath& path, int move) {
    Taken taken(board);
    for (int m = 1; m <= move; ++m)
        taken.Set(path.At(m), true);
    return taken.Plan(strategy, path.At(move), move);
}

std::optional<JumpOrder> ParseJumpOrder(std::string_view text) {
    // One set of rules for what an order is: those that say what is wrong with one.
    if (!JumpOrderProblem(text).empty())
        return std::nullopt;
    JumpOrder order{};
    std::size_t n = 0;
    for (const char c : text)
        if (c >= '1' && c <= '8')
            order[n++] = c - '0';
    return order;
}

std::string JumpOrderProblem(std::string_view text) {
    bool seen[9] = {};
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == ',')
            continue;
        if (c < '1' || c > '8') {
            // A letter of another alphabet takes more than one byte: named whole.
            std::size_t length = 1;
            while (i + length < text.size() && (text[i + length] & 0xC0) == 0x80)
                ++length;
            return "«" + std::string(text.substr(i, length)) +
                   "» — не прыжок: прыжки называются цифрами от 1 до 8.";
        }
        if (seen[c - '0'])
            return "Прыжок " + std::string(1, c) + " назван дважды: каждый прыжок — один раз.";
        seen[c - '0'] = true;
        ++n;
    }
    if (n == 8)
        return {};
    if (n == 0)
        return "Порядок пуст: назовите все восемь прыжков, от 1 до 8, каждый один раз.";
    std::string missing;
    for (int j = 1; j <= 8; ++j)
        if (!seen[j])
            missing += (missing.empty() ? "" : ", ") + std::to_string(j);
    return "Названо " + JumpsCounted(n) + " из 8: не хватает " + missing + ".";
}

std::string StrategyTag(const Strategy& strategy) {
    switch (strategy.kind) {
    case StrategyKind::FixedOrder:
        break;
    case StrategyKind::Order: {
        std::string tag = "order";
        for (const int j : strategy.order)
            tag += static_cast<char>('0' + j);
        return tag;
    }
    case StrategyKind::Warnsdorff:
        return "warnsdorff";
    case StrategyKind::Cut:
        return "cut";
    }
    return {};
}

CodeStrategy CodeStrategyOf(const Strategy& strategy) {
    CodeStrategy code;
    switch (strategy.kind) {
    case StrategyKind::FixedOrder:
        return code;
    case StrategyKind::Order:
        code.rule = JumpPlan::Rule::Order;
        for (std::size_t i = 0; i < 8; ++i)
            code.order[i] = static_cast<std::uint8_t>(strategy.order[i]);
        return code;
    case StrategyKind::Warnsdorff:
        code.rule = JumpPlan::Rule::Warnsdorff;
        return code;
    case StrategyKind::Cut:
        code.rule = JumpPlan::Rule::Cut;
        return code;
    }
    return code;
}

JumpOrder RotatedOrder(int k) {
    JumpOrder order{};
    for (int i = 0; i < 8; ++i)
        order[static_cast<std::size_t>(i)] = (k + i) % 8 + 1;
    return order;
}

StrategyFigures SearchWithStrategy(BoardShape board, Square start, const Strategy& strategy,
                                   std::vector<std::vector<Square>>* tours, StrategySteps* steps) {
    return StrategySearch(board, strategy, tours, steps).Run(start);
}

} // namespace knight

namespace knight {

namespace {

std::string Name(Square s) {
    return {ColumnLetter(s.col), RowDigit(s.row)};
}

} // namespace

std::string JumpsCounted(int n) {
    const int last = n % 10;
    const bool teen = n % 100 >= 11 && n % 100 <= 14;
    const char* word = !teen && last == 1                ? " прыжок"
                       : !teen && last >= 2 && last <= 4 ? " прыжка"
                                                         : " прыжков";
    return std::to_string(n) + word;
}

std::string WhyTried(const JumpPlan& plan, Square from, int place, BoardShape board) {
    const int jump = plan.order[static_cast<std::size_t>(place - 1)];
    switch (plan.rule) {
    case JumpPlan::Rule::Warnsdorff:
        return "Варнсдорф: с " + Name(JumpTarget(from, jump, board)) + " дальше всего " +
               JumpsCounted(plan.onward[static_cast<std::size_t>(jump - 1)]);
    case JumpPlan::Rule::Order: {
        std::string order = "порядок класса ";
        for (const std::uint8_t j : plan.order)
            order += static_cast<char>('0' + j);
        return order;
    }
    case JumpPlan::Rule::Fixed:
    case JumpPlan::Rule::Cut:
        break;
    }
    return {};
}

std::string CutWords(const CutReason& why) {
    if (why.second.col == 0)
        return "поле " + Name(why.lone) + " осталось бы без входа";
    return "у каждого из полей " + Name(why.lone) + " и " + Name(why.second) +
           " остался бы один вход, а последним может быть только одно из них";
}

std::string WhyCut(const JumpPlan& plan, Square from, int place, BoardShape board) {
    const int jump = plan.order[static_cast<std::size_t>(place - 1)];
    return "прыжок " + std::to_string(place) + " на " + Name(JumpTarget(from, jump, board)) +
           " отсечён: " + CutWords(plan.cut[static_cast<std::size_t>(jump - 1)]);
}

} // namespace knight
