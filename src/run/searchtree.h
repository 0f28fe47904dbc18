// The tree of calls a finished search walked: one node for every call of the recursive search,
// that is for every step that enters a square, with its parent, its children in the order the
// search made them, the steps that began and ended it, and what lies below it.
//
// Nodes are numbered in the order the search entered them (0 is the start square's call), so
// node n's subtree is exactly the nodes n .. n + SubtreeSize(n) - 1 and its children follow it
// one subtree after another: the first child is n + 1, the next sibling of a child c is
// c + SubtreeSize(c). Every call within a subtree enters once and retreats once, one step each,
// so a call's retreat is 2 x SubtreeSize - 1 steps after its entry.
//
// Kept as a few plain arrays indexed by node, built in one pass over the steps: the main run
// from a1 has about 1.7 million calls.
#pragma once

#include "engine/board.h"
#include "run/recordedrun.h"

#include <cstdint>
#include <vector>

namespace knight {

using TreeNode = std::int32_t;
inline constexpr TreeNode NoNode = -1;

// What a step shows of the tree. At an entry, `node` is the call just begun and the other two
// are NoNode. At a retreat, `node` is the call that ends (`left`, the square left) and
// `returnedTo` its parent, or NoNode for the start square's own retreat.
struct TreeStep {
    TreeNode node = NoNode;
    TreeNode left = NoNode;
    TreeNode returnedTo = NoNode;
    bool retreat = false;

    friend bool operator==(const TreeStep&, const TreeStep&) = default;
};

// The counters of the search up to and including a step.
struct TreeProgress {
    std::int32_t calls = 0;    // calls begun
    std::int32_t deadEnds = 0; // dead ends entered
    std::int32_t tours = 0;    // tours completed
    int depth = 0;             // levels of calls on the stack after the step
    int deepest = 0;           // the longest path so far

    friend bool operator==(const TreeProgress&, const TreeProgress&) = default;
};

// Lifetime: a value of its own, independent of the run it was built from once built. A run
// cut short leaves its last calls open: they have no retreat step.
class SearchTree {
public:
    SearchTree() = default;
    explicit SearchTree(const RecordedRun& run);

    BoardShape Shape() const { return shape_; }
    std::int32_t StepCount() const { return steps_; }
    std::int32_t NodeCount() const { return static_cast<std::int32_t>(entry_.size()); }
    bool Empty() const { return entry_.empty(); }

    // For every node n, 0 <= n < NodeCount().
    TreeNode Parent(TreeNode n) const { return parent_[Index(n)]; }
    Square SquareOf(TreeNode n) const { return PackedPath::SquareOfCode(code_[Index(n)]); }
    int Move(TreeNode n) const { return move_[Index(n)]; } // its depth, the root's 1
    int ChildCount(TreeNode n) const { return children_[Index(n)]; }
    std::int32_t SubtreeSize(TreeNode n) const { return size_[Index(n)]; }
    std::int32_t ToursBelow(TreeNode n) const { return toursBelow_[Index(n)]; }
    std::int32_t EntryStep(TreeNode n) const { return entry_[Index(n)]; }
    // 0 for a call still open when the run stopped.
    std::int32_t RetreatStep(TreeNode n) const;
    // The leaves of the nodes before n, and of n's subtree: a leaf is a call with no child.
    std::int32_t LeavesBefore(TreeNode n) const { return leavesBefore_[Index(n)]; }
    std::int32_t LeafCount(TreeNode n) const {
        return leavesBefore_[Index(n + SubtreeSize(n))] - leavesBefore_[Index(n)];
    }
    std::int32_t TotalLeaves() const { return leavesBefore_.empty() ? 0 : leavesBefore_.back(); }

    bool IsTour(TreeNode n) const { return Move(n) == shape_.Squares(); }
    // A call that went nowhere and is not a tour; an open call is none yet.
    bool IsDeadEnd(TreeNode n) const {
        return ChildCount(n) == 0 && !IsTour(n) && RetreatStep(n) != 0;
    }
    // The tour number 1..TourCount() of a tour's node, 0 for any other node.
    std::int32_t TourNumber(TreeNode n) const;
    std::int32_t TourCount() const { return static_cast<std::int32_t>(tours_.size()); }
    std::int32_t DeadEndCount() const { return static_cast<std::int32_t>(deadEnds_.size()); }
    // The node of tour k, 1 <= k <= TourCount().
    TreeNode TourNode(std::int32_t k) const { return tours_[static_cast<std::size_t>(k - 1)]; }

    // The deepest level of any call, and of any call in n's subtree.
    int Height() const { return height_; }
    int DeepestBelow(TreeNode n) const { return below_[Index(n)]; }

    // What step s shows, 1 <= s <= StepCount(). Costs a binary search and at most a walk up
    // the board's squares.
    TreeStep At(std::int32_t s) const;
    // The counters after step s, 0 <= s <= StepCount() (0: nothing done yet).
    TreeProgress ProgressAt(std::int32_t s) const;

    // The calls from the root down to n, the root first.
    std::vector<TreeNode> PathTo(TreeNode n) const;

    // The branches that call n did not enter because a run with the cut left them out; 0 for
    // every call of any other run.
    int CutsAt(TreeNode n) const { return cuts_.empty() ? 0 : cuts_[Index(n)]; }

private:
    static std::size_t Index(TreeNode n) { return static_cast<std::size_t>(n); }
    // The last node entered at or before step s, NoNode before step 1.
    TreeNode LastEntered(std::int32_t s) const;

    BoardShape shape_ = FullBoard;
    std::int32_t steps_ = 0;
    int height_ = 0;
    // By node:
    std::vector<TreeNode> parent_;
    std::vector<std::int32_t> entry_; // rising with the node
    std::vector<std::int32_t> size_;
    std::vector<std::int32_t> toursBelow_;
    std::vector<std::int32_t> leavesBefore_; // one more entry: the leaves of the whole tree
    std::vector<std::uint8_t> code_;         // the square's SquareNumber
    std::vector<std::uint8_t> move_;
    std::vector<std::uint8_t> children_;
    std::vector<std::uint8_t> deepest_; // the deepest move among nodes 0..n
    std::vector<std::uint8_t> cuts_;    // empty unless the run cut branches
    std::vector<std::uint8_t> below_;   // the deepest move in n's subtree
    // Nodes in rising order:
    std::vector<TreeNode> tours_;
    std::vector<TreeNode> deadEnds_;
    std::vector<TreeNode> open_; // calls the run left open, the root first
};

} // namespace knight
