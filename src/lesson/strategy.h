// The orders and rules a lesson's search may follow instead of the fixed order of the jumps,
// and what each makes of a board and start square: how many steps in all, how many until the
// first tour, how many dead ends and tours.
//
// An exhaustive search visits every partial path once, whatever order it tries the jumps in:
// the order changes when a tour is found, not how much is searched. A rule that looks ahead can
// change how much: Warnsdorff's rule tries first the jump to the free square with the fewest
// free onward jumps; the cut does not enter a branch that would leave a free square no way in,
// or two free squares only one way in each (only one of them can end the tour). The cut loses no
// tour.
//
// Steps are counted as the program's search counts them: one when a call puts the knight on its
// square, one when it rubs it out and returns.
#pragma once

#include "run/recordedrun.h"
#include "run/searchcode.h"
#include "run/stepexplain.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace knight {

enum class StrategyKind : std::uint8_t {
    FixedOrder, // the jumps 1..8 in their order, as the program's own search
    Order,      // the jumps in an order of the class's own
    Warnsdorff, // the fewest free onward jumps first, ties by the fixed order
    Cut,        // the fixed order, without the branches that cannot lead to a tour
};

// The jumps 1..8 in the order they are tried.
using JumpOrder = std::array<int, 8>;
inline constexpr JumpOrder FixedJumpOrder{1, 2, 3, 4, 5, 6, 7, 8};

struct Strategy {
    StrategyKind kind = StrategyKind::FixedOrder;
    JumpOrder order = FixedJumpOrder; // for Order

    friend bool operator==(const Strategy&, const Strategy&) = default;
};

// The order of jumps typed as eight digits 1..8, each once, with spaces or commas between them
// or not ("31245678", "3 1 2 4 5 6 7 8"); nothing for anything else.
std::optional<JumpOrder> ParseJumpOrder(std::string_view text);

// What is wrong with `text` as an order of jumps, in Russian words for the class, UTF-8: empty
// when ParseJumpOrder takes it.
std::string JumpOrderProblem(std::string_view text);

// `strategy` in a file name: empty for the fixed order, "order31245678", "warnsdorff", "cut".
std::string StrategyTag(const Strategy& strategy);

// How the programs of code/ write `strategy`: its rule and its order.
CodeStrategy CodeStrategyOf(const Strategy& strategy);

// The fixed order turned by `k` (0..7): it starts with jump k + 1.
JumpOrder RotatedOrder(int k);

// What a search with a strategy made of a board and start square.
struct StrategyFigures {
    std::int64_t steps = 0;
    std::int64_t stepsToFirstTour = 0; // the step that completed the first tour; 0 for none
    std::int64_t deadEnds = 0;         // calls that went nowhere and were no tour
    std::int64_t tours = 0;
    std::int64_t cuts = 0; // branches the cut did not enter

    friend bool operator==(const StrategyFigures&, const StrategyFigures&) = default;
};

// Hears of the steps and tours of a search with a strategy as it makes them, for a caller that
// keeps them.
class StrategySteps {
public:
    virtual ~StrategySteps() = default;
    // The path the step left; the reference is valid for the call only.
    virtual void Step(const PackedPath& path) = 0;
    // The step just heard of, counted from 1, completed a tour.
    virtual void Tour(std::int64_t step) = 0;
};

// Searches `board` from `start` (a square of it) with `strategy`. `tours`, when given, gets
// every tour found, as the squares of its moves in order; `steps` hears of every step.
StrategyFigures SearchWithStrategy(BoardShape board, Square start, const Strategy& strategy,
                                   std::vector<std::vector<Square>>* tours = nullptr,
                                   StrategySteps* steps = nullptr);

// How `strategy` tries the jumps from path.At(move) on `board`, the moves 1..move of `path`
// being taken: the same plan its search follows there. 1 <= move <= the path's length.
JumpPlan PlanFrom(BoardShape board, const Strategy& strategy, const PackedPath& path, int move);

// The words, in UTF-8, that say why a plan tries or leaves a jump when it does; the jumps are
// told by their places in the plan, the squares as they are written.
//
// Why the plan's jump at place `place` from `from` comes where it does: «Варнсдорф: с d2 дальше
// всего 1 прыжок» for Warnsdorff's rule, «порядок класса 31245678» for an order of the class's
// own; empty for the fixed order and the cut, which go by the numbers. The jump leads to a free
// square of `board`.
std::string WhyTried(const JumpPlan& plan, Square from, int place, BoardShape board);

// Why the jump at place `place` from `from` is not entered, a jump the plan cuts: «прыжок 2 на
// b3 отсечён: поле c1 осталось бы без входа».
std::string WhyCut(const JumpPlan& plan, Square from, int place, BoardShape board);

// Why a cut is made: «поле c1 осталось бы без входа».
std::string CutWords(const CutReason& why);

// "1 прыжок", "2 прыжка", "5 прыжков".
std::string JumpsCounted(int n);

} // namespace knight
