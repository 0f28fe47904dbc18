// The tree of calls against a second, independent walk of the same search: a plain recursive
// search written here that numbers its own calls and steps as it goes.

#include "run/searchtree.h"

#include "engine/search.h"
#include "lesson/lessonboards.h"
#include "lesson/lessonsearch.h"
#include "lesson/strategy.h"
#include "lesson/strategyrun.h"
#include "run/callstack.h"
#include "run/stepexplain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace knight;

namespace {

// One call of the walk below, in the order the calls began.
struct WalkedCall {
    int parent = -1;
    Square square;
    int move = 0;
    std::int32_t entry = 0;
    std::int32_t retreat = 0;
    int children = 0;
};

// The search on `board` from `start` as a textbook writes it, keeping every call and, for every
// step, the call it concerns.
class Walk {
public:
    Walk(BoardShape board, Square start) : board_(board) { Visit(start, 1, -1); }

    std::vector<WalkedCall> calls;
    std::vector<int> callOfStep{-1}; // [s]: the call step s enters or leaves
    int tours = 0;
    int deadEnds = 0;

private:
    void Visit(Square square, int move, int parent) {
        const int self = static_cast<int>(calls.size());
        calls.push_back({parent, square, move, Step(self), 0, 0});
        if (parent >= 0)
            ++calls[static_cast<std::size_t>(parent)].children;
        taken_[static_cast<std::size_t>(SquareNumber(square))] = true;
        if (move == board_.Squares()) {
            ++tours;
        } else {
            for (const auto& jump : Jumps) {
                const Square next{static_cast<std::uint8_t>(square.col + jump[0]),
                                  static_cast<std::uint8_t>(square.row + jump[1])};
                if (board_.Contains(next) && !taken_[static_cast<std::size_t>(SquareNumber(next))])
                    Visit(next, move + 1, self);
            }
            if (calls[static_cast<std::size_t>(self)].children == 0)
                ++deadEnds;
        }
        taken_[static_cast<std::size_t>(SquareNumber(square))] = false;
        calls[static_cast<std::size_t>(self)].retreat = Step(self);
    }
    std::int32_t Step(int call) {
        callOfStep.push_back(call);
        return static_cast<std::int32_t>(callOfStep.size()) - 1;
    }

    BoardShape board_;
    std::array<bool, SquareCount + 1> taken_{};
};

struct Board {
    std::string name;
    BoardShape shape;
};
std::ostream& operator<<(std::ostream& out, const Board& b) {
    return out << b.name;
}

std::vector<Board> BoardsFromA1() {
    std::vector<Board> boards;
    for (const BoardShape b : LessonBoards)
        boards.push_back({std::to_string(b.cols) + "x" + std::to_string(b.rows), b});
    boards.push_back({"5x5", FullBoard});
    return boards;
}

// The squares of the stack's levels, the start square first.
std::vector<Square> StackSquares(const CallStack& stack) {
    std::vector<Square> squares;
    for (int k = 0; k < stack.depth; ++k)
        squares.push_back(stack.frames[static_cast<std::size_t>(k)].square);
    return squares;
}

std::vector<Square> NodeSquares(const SearchTree& tree, TreeNode n) {
    std::vector<Square> squares;
    if (n != NoNode)
        for (const TreeNode p : tree.PathTo(n))
            squares.push_back(tree.SquareOf(p));
    return squares;
}

// A run seen only up to a step, as a run stopped there would be.
class CutRun final : public RecordedRun {
public:
    CutRun(const RecordedRun& run, std::int32_t steps) : run_(run), steps_(steps) {}
    BoardShape Shape() const override { return run_.Shape(); }
    std::int32_t StepCount() const override { return steps_; }
    const PackedPath& Packed(std::int32_t s) const override { return run_.Packed(s); }
    std::int32_t TourCount() const override { return 0; }
    std::int32_t TourStep(std::int32_t) const override { return 0; }

private:
    const RecordedRun& run_;
    std::int32_t steps_;
};

class TreeFromA1 : public ::testing::TestWithParam<Board> {};

TEST_P(TreeFromA1, HasTheCallsOfAnIndependentWalk) {
    const BoardShape board = GetParam().shape;
    const LessonRun run = SearchLesson(board, {1, 1});
    const Walk walk(board, {1, 1});
    const SearchTree tree(run);

    ASSERT_EQ(tree.StepCount(), run.StepCount());
    ASSERT_EQ(static_cast<std::size_t>(tree.NodeCount()), walk.calls.size());
    EXPECT_EQ(tree.TourCount(), walk.tours);
    EXPECT_EQ(tree.TourCount(), run.TourCount());
    EXPECT_EQ(tree.DeadEndCount(), walk.deadEnds);

    std::int32_t tours = 0;
    std::int32_t leaves = 0;
    for (TreeNode n = 0; n < tree.NodeCount(); ++n) {
        const WalkedCall& c = walk.calls[static_cast<std::size_t>(n)];
        ASSERT_EQ(tree.Parent(n), c.parent) << "node " << n;
        ASSERT_EQ(tree.SquareOf(n), c.square) << "node " << n;
        ASSERT_EQ(tree.Move(n), c.move) << "node " << n;
        ASSERT_EQ(tree.EntryStep(n), c.entry) << "node " << n;
        ASSERT_EQ(tree.RetreatStep(n), c.retreat) << "node " << n;
        ASSERT_EQ(tree.ChildCount(n), c.children) << "node " << n;
        ASSERT_EQ(tree.LeavesBefore(n), leaves) << "node " << n;
        leaves += c.children == 0 ? 1 : 0;
        const bool tour = c.move == board.Squares();
        ASSERT_EQ(tree.IsTour(n), tour) << "node " << n;
        ASSERT_EQ(tree.IsDeadEnd(n), !tour && c.children == 0) << "node " << n;
        if (tour) {
            ++tours;
            ASSERT_EQ(tree.TourNumber(n), tours);
            ASSERT_EQ(tree.TourNode(tours), n);
            ASSERT_EQ(run.TourStep(tours), c.entry);
        } else {
            ASSERT_EQ(tree.TourNumber(n), 0);
        }
    }
    EXPECT_EQ(tree.TotalLeaves(), leaves);

    // What lies below a call, counted once more from the parents: every node adds itself to
    // each of its callers.
    std::vector<std::int32_t> sizes(walk.calls.size(), 0);
    std::vector<std::int32_t> toursBelow(walk.calls.size(), 0);
    std::vector<std::int32_t> leavesBelow(walk.calls.size(), 0);
    std::vector<int> deepestBelow(walk.calls.size(), 0);
    for (int n = 0; n < static_cast<int>(walk.calls.size()); ++n) {
        const WalkedCall& c = walk.calls[static_cast<std::size_t>(n)];
        for (int p = n; p >= 0; p = walk.calls[static_cast<std::size_t>(p)].parent) {
            ++sizes[static_cast<std::size_t>(p)];
            toursBelow[static_cast<std::size_t>(p)] += c.move == board.Squares() ? 1 : 0;
            leavesBelow[static_cast<std::size_t>(p)] += c.children == 0 ? 1 : 0;
            deepestBelow[static_cast<std::size_t>(p)] =
                std::max(deepestBelow[static_cast<std::size_t>(p)], c.move);
        }
    }
    for (TreeNode n = 0; n < tree.NodeCount(); ++n) {
        ASSERT_EQ(tree.SubtreeSize(n), sizes[static_cast<std::size_t>(n)]) << "node " << n;
        ASSERT_EQ(tree.ToursBelow(n), toursBelow[static_cast<std::size_t>(n)]) << "node " << n;
        ASSERT_EQ(tree.LeafCount(n), leavesBelow[static_cast<std::size_t>(n)]) << "node " << n;
        ASSERT_EQ(tree.DeepestBelow(n), deepestBelow[static_cast<std::size_t>(n)]) << "node " << n;
    }
    EXPECT_EQ(tree.Height(), std::max_element(walk.calls.begin(), walk.calls.end(),
                                              [](const WalkedCall& a, const WalkedCall& b) {
                                                  return a.move < b.move;
                                              })
                                 ->move);
}

// Steps spread over the run: its first and last, the first retreat and the first tour, the steps
// around them and a few hundred more evenly apart.
std::vector<std::int32_t> StepsToCheck(const LessonRun& run) {
    const std::int32_t last = run.StepCount();
    std::vector<std::int32_t> steps{1, 2, last - 1, last};
    for (std::int32_t s = 2; s <= last; ++s)
        if (run.IsRetreat(s)) {
            steps.insert(steps.end(), {s - 1, s, s + 1});
            break;
        }
    if (run.TourCount() > 0) {
        const std::int32_t t = run.TourStep(1);
        steps.insert(steps.end(), {t - 1, t, t + 1, t + 2});
    }
    for (std::int32_t s = 1; s <= last; s += std::max(1, last / 300))
        steps.push_back(s);
    std::erase_if(steps, [last](std::int32_t s) { return s < 1 || s > last; });
    return steps;
}

TEST_P(TreeFromA1, ShowsAtEachStepTheCallOfTheWalkAndTheStackOfTheStepWindow) {
    const BoardShape board = GetParam().shape;
    const LessonRun run = SearchLesson(board, {1, 1});
    const Walk walk(board, {1, 1});
    const SearchTree tree(run);

    for (const std::int32_t s : StepsToCheck(run)) {
        const TreeStep shown = tree.At(s);
        const int call = walk.callOfStep[static_cast<std::size_t>(s)];
        ASSERT_EQ(shown.node, call) << "step " << s;
        ASSERT_EQ(shown.retreat, run.IsRetreat(s)) << "step " << s;
        // The stack after the step: at an entry down to the call begun, at a retreat down to
        // the call returned to.
        const CallStack stack = CallStackAt(run, ExplainStep(run, s));
        if (shown.retreat) {
            ASSERT_EQ(shown.left, call) << "step " << s;
            ASSERT_EQ(shown.returnedTo, walk.calls[static_cast<std::size_t>(call)].parent)
                << "step " << s;
            ASSERT_EQ(NodeSquares(tree, shown.returnedTo), StackSquares(stack)) << "step " << s;
        } else {
            ASSERT_EQ(shown.left, NoNode) << "step " << s;
            ASSERT_EQ(shown.returnedTo, NoNode) << "step " << s;
            ASSERT_EQ(NodeSquares(tree, shown.node), StackSquares(stack)) << "step " << s;
        }
        const TreeProgress progress = tree.ProgressAt(s);
        ASSERT_EQ(progress.depth, stack.depth) << "step " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, TreeFromA1, ::testing::ValuesIn(BoardsFromA1()),
                         ::testing::PrintToStringParamName());

// The counters after each step of a small run, counted from the walk's own steps.
TEST(SearchTreeProgress, CountsWhatTheWalkHasDoneBySoFar) {
    const BoardShape board{3, 4};
    const LessonRun run = SearchLesson(board, {1, 1});
    const Walk walk(board, {1, 1});
    const SearchTree tree(run);

    EXPECT_EQ(tree.ProgressAt(0), TreeProgress{});
    TreeProgress expected;
    int depth = 0;
    for (std::int32_t s = 1; s <= run.StepCount(); ++s) {
        const WalkedCall& c = walk.calls[static_cast<std::size_t>(walk.callOfStep[s])];
        if (c.entry == s) {
            ++expected.calls;
            depth = c.move;
            expected.deepest = std::max(expected.deepest, depth);
            expected.tours += c.move == board.Squares() ? 1 : 0;
            expected.deadEnds += c.move != board.Squares() && c.children == 0 ? 1 : 0;
        } else {
            depth = c.move - 1;
        }
        expected.depth = depth;
        ASSERT_EQ(tree.ProgressAt(s), expected) << "step " << s;
    }
    EXPECT_EQ(expected.calls, tree.NodeCount());
    EXPECT_EQ(expected.depth, 0);
}

// A run stopped part way: the calls it began are the whole run's, those it has not ended are
// open, and what it shows at each of its steps is what the whole run shows there.
TEST(SearchTreeOfACutRun, IsTheWholeTreeUpToTheCut) {
    const LessonRun run = SearchLesson({4, 4}, {1, 1});
    const SearchTree whole(run);
    for (const std::int32_t cut : {1, 2, 7, 40, 41, 333, run.StepCount() - 1}) {
        const CutRun part(run, cut);
        const SearchTree tree(part);
        std::int32_t begun = 0;
        while (begun < whole.NodeCount() && whole.EntryStep(begun) <= cut)
            ++begun;
        ASSERT_EQ(tree.NodeCount(), begun) << "cut " << cut;
        for (TreeNode n = 0; n < tree.NodeCount(); ++n) {
            ASSERT_EQ(tree.Parent(n), whole.Parent(n)) << "cut " << cut << " node " << n;
            // What lies below a call counts only the calls begun by the cut.
            int deepest = 0;
            for (TreeNode d = n; d < n + tree.SubtreeSize(n); ++d)
                deepest = std::max(deepest, whole.Move(d));
            ASSERT_EQ(tree.DeepestBelow(n), deepest) << "cut " << cut << " node " << n;
            ASSERT_EQ(tree.SubtreeSize(n), std::min(whole.SubtreeSize(n), begun - n))
                << "cut " << cut << " node " << n;
            const std::int32_t retreat = whole.RetreatStep(n);
            ASSERT_EQ(tree.RetreatStep(n), retreat <= cut ? retreat : 0)
                << "cut " << cut << " node " << n;
            ASSERT_EQ(tree.IsDeadEnd(n), whole.IsDeadEnd(n) && retreat <= cut)
                << "cut " << cut << " node " << n;
        }
        for (std::int32_t s = 1; s <= cut; ++s)
            ASSERT_EQ(tree.At(s), whole.At(s)) << "cut " << cut << " step " << s;
    }
}

// The cut's tree holds the calls the cut made and, at each, the branches it left out: as many in
// all as the strategy's own search counts. No other run's tree marks a cut.
TEST_P(TreeFromA1, MarksTheBranchesTheCutLeftOut) {
    const BoardShape board = GetParam().shape;
    const Square start{1, 1};
    const StrategyFigures figures = SearchWithStrategy(board, start, {StrategyKind::Cut});
    const SearchTree cut(SearchStrategyRun(board, start, {StrategyKind::Cut}));
    ASSERT_EQ(2 * std::int64_t{cut.NodeCount()}, figures.steps);
    std::int64_t cuts = 0;
    for (TreeNode n = 0; n < cut.NodeCount(); ++n)
        cuts += cut.CutsAt(n);
    EXPECT_EQ(cuts, figures.cuts);
    EXPECT_GT(cuts, 0);
    const Strategy others[] = {{StrategyKind::Warnsdorff}, {StrategyKind::Order, RotatedOrder(3)}};
    for (const Strategy& strategy : others) {
        const SearchTree tree(SearchStrategyRun(board, start, strategy));
        for (TreeNode n = 0; n < tree.NodeCount(); ++n)
            ASSERT_EQ(tree.CutsAt(n), 0) << "node " << n;
    }
    const SearchTree fixed(SearchLesson(board, start));
    for (TreeNode n = 0; n < fixed.NodeCount(); ++n)
        ASSERT_EQ(fixed.CutsAt(n), 0) << "node " << n;
}

TEST(SearchTreeOfNoRun, IsEmpty) {
    const LessonRun run = SearchLesson({3, 3}, {1, 1});
    const SearchTree tree(CutRun(run, 0));
    EXPECT_TRUE(tree.Empty());
    EXPECT_EQ(tree.TotalLeaves(), 0);
    EXPECT_EQ(tree.ProgressAt(0), TreeProgress{});
}

} // namespace
