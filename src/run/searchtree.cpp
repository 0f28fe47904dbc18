#include "run/searchtree.h"

#include "run/stepexplain.h"

#include <algorithm>
#include <array>

namespace knight {

SearchTree::SearchTree(const RecordedRun& run) : shape_(run.Shape()), steps_(run.StepCount()) {
    // A call for about every second step: reserve once, so that the pass never copies.
    const auto calls = static_cast<std::size_t>(steps_ / 2 + 1);
    parent_.reserve(calls);
    entry_.reserve(calls);
    size_.reserve(calls);
    toursBelow_.reserve(calls);
    leavesBefore_.reserve(calls + 1);
    code_.reserve(calls);
    move_.reserve(calls);
    children_.reserve(calls);
    deepest_.reserve(calls);
    below_.reserve(calls);

    // open[k] is the call on move k + 1 while it runs.
    std::array<TreeNode, SquareCount> open{};
    int length = 0;
    std::int32_t leaves = 0;
    std::uint8_t deepest = 0;
    for (std::int32_t s = 1; s <= steps_; ++s) {
        const PackedPath& path = run.Packed(s);
        const int now = path.Length();
        if (now > length) {
            const auto n = static_cast<TreeNode>(entry_.size());
            const TreeNode parent = now > 1 ? open[static_cast<std::size_t>(now - 2)] : NoNode;
            if (parent != NoNode)
                ++children_[Index(parent)];
            open[static_cast<std::size_t>(now - 1)] = n;
            parent_.push_back(parent);
            entry_.push_back(s);
            size_.push_back(0);
            // Holds the tours before the call until it returns, then the tours below it.
            toursBelow_.push_back(static_cast<std::int32_t>(tours_.size()));
            leavesBefore_.push_back(leaves);
            code_.push_back(static_cast<std::uint8_t>(path.Code(now)));
            move_.push_back(static_cast<std::uint8_t>(now));
            children_.push_back(0);
            deepest = std::max(deepest, static_cast<std::uint8_t>(now));
            deepest_.push_back(deepest);
            below_.push_back(static_cast<std::uint8_t>(now));
            if (now == shape_.Squares())
                tours_.push_back(n);
        } else {
            const TreeNode n = open[static_cast<std::size_t>(length - 1)];
            size_[Index(n)] = static_cast<std::int32_t>(entry_.size()) - n;
            if (const TreeNode up = parent_[Index(n)]; up != NoNode)
                below_[Index(up)] = std::max(below_[Index(up)], below_[Index(n)]);
            toursBelow_[Index(n)] =
                static_cast<std::int32_t>(tours_.size()) - toursBelow_[Index(n)];
            if (children_[Index(n)] == 0) {
                ++leaves;
                if (move_[Index(n)] != shape_.Squares())
                    deadEnds_.push_back(n);
            }
        }
        length = now;
    }
    // A run cut short: its open calls end where the run ended.
    for (int k = length - 1; k >= 0; --k) {
        const TreeNode n = open[static_cast<std::size_t>(k)];
        if (const TreeNode up = parent_[Index(n)]; up != NoNode)
            below_[Index(up)] = std::max(below_[Index(up)], below_[Index(n)]);
        open_.insert(open_.begin(), n);
        size_[Index(n)] = static_cast<std::int32_t>(entry_.size()) - n;
        toursBelow_[Index(n)] = static_cast<std::int32_t>(tours_.size()) - toursBelow_[Index(n)];
    }
    if (length > 0 && children_[Index(open[static_cast<std::size_t>(length - 1)])] == 0)
        ++leaves;
    leavesBefore_.push_back(leaves);
    height_ = deepest;

    // A run that cuts: what each call left out, worked out from its path as the step window
    // works it out, so that the tree marks the same branches as the board.
    if (const auto* planned = dynamic_cast<const PlannedRun*>(&run); planned && !entry_.empty()) {
        cuts_.assign(entry_.size(), 0);
        for (std::size_t n = 0; n < entry_.size(); ++n) {
            const JumpPlan plan = planned->PlanAt(run.Packed(entry_[n]), move_[n]);
            if (plan.rule != JumpPlan::Rule::Cut) {
                cuts_.clear();
                break;
            }
            for (int j = 1; j <= 8; ++j)
                cuts_[n] = static_cast<std::uint8_t>(cuts_[n] + (plan.IsCut(j) ? 1 : 0));
        }
    }
}

std::int32_t SearchTree::RetreatStep(TreeNode n) const {
    if (std::binary_search(open_.begin(), open_.end(), n))
        return 0;
    return EntryStep(n) + 2 * SubtreeSize(n) - 1;
}

std::int32_t SearchTree::TourNumber(TreeNode n) const {
    if (!IsTour(n))
        return 0;
    const auto it = std::lower_bound(tours_.begin(), tours_.end(), n);
    return static_cast<std::int32_t>(it - tours_.begin()) + 1;
}

TreeNode SearchTree::LastEntered(std::int32_t s) const {
    const auto it = std::upper_bound(entry_.begin(), entry_.end(), s);
    return static_cast<TreeNode>(it - entry_.begin()) - 1;
}

TreeStep SearchTree::At(std::int32_t s) const {
    TreeNode n = LastEntered(s);
    if (n == NoNode)
        return {};
    if (EntryStep(n) == s)
        return {n, NoNode, NoNode, false};
    // Between two entries the search only backs out: the call that ends at s is the last one
    // entered or one of its callers.
    while (n != NoNode && RetreatStep(n) != s)
        n = Parent(n);
    if (n == NoNode)
        return {};
    return {n, n, Parent(n), true};
}

TreeProgress SearchTree::ProgressAt(std::int32_t s) const {
    const TreeNode last = LastEntered(s);
    if (last == NoNode)
        return {};
    TreeProgress p;
    p.calls = last + 1;
    p.deadEnds = static_cast<std::int32_t>(
        std::upper_bound(deadEnds_.begin(), deadEnds_.end(), last) - deadEnds_.begin());
    p.tours = static_cast<std::int32_t>(std::upper_bound(tours_.begin(), tours_.end(), last) -
                                        tours_.begin());
    p.deepest = deepest_[Index(last)];
    const TreeStep step = At(s);
    if (step.node != NoNode)
        p.depth = step.retreat ? Move(step.node) - 1 : Move(step.node);
    return p;
}

std::vector<TreeNode> SearchTree::PathTo(TreeNode n) const {
    std::vector<TreeNode> path;
    for (; n != NoNode; n = Parent(n))
        path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace knight
