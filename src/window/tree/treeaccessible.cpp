/*
 * Presents the search tree to assistive technology as a small set of items that moves with the
 * step shown. The tree's interface derives the current call from the view's tree and step; an item
 * keeps only its node number and works out its parent, children and state from there when asked.
 * Item makes, registers and caches one interface per call. Refresh has to run after the view's
 * tree or step changes, to delete stale items and send the events. Nodes are numbered so that a
 * call's subtree is the unbroken range from n to n + SubtreeSize(n) - 1.
 */
#include "treeaccessible.h"

#include "treepicture.h"
#include "treeview.h"

#include <QWidget>

#include <algorithm>

using knight::NoNode;
using knight::SearchTree;
using knight::TreeNode;

namespace {

// One call of the tree as an item. Lifetime: registered with QAccessible by the tree's interface,
// which deletes it once the step shown no longer has the call, or with itself.
class TreeItemAccessible final : public QAccessibleInterface {
public:
    TreeItemAccessible(const TreeAccessible& tree, TreeNode node) : tree_(tree), node_(node) {}

    bool isValid() const override { return Tree() != nullptr && node_ < Tree()->NodeCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tree_.window(); }

    // Call 0 hangs directly under the tree's own interface, which ends the climb; the cast is
    // there because Qt wants a non-const pointer from this const method. Any other parent is made
    // by Item if nobody has asked for it yet.
    QAccessibleInterface* parent() const override {
        return node_ == 0 ? const_cast<TreeAccessible*>(&tree_) : tree_.Item(Tree()->Parent(node_));
    }
    int childCount() const override { return static_cast<int>(tree_.ChildrenOf(node_).size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<TreeNode> children = tree_.ChildrenOf(node_);
        return index >= 0 && index < static_cast<int>(children.size())
                   ? tree_.Item(children[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    // Comparing pointers works because Item returns the cached interface of a call for as long as
    // it is registered. The search makes items for the children it passes.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<TreeNode> children = tree_.ChildrenOf(node_);
        for (std::size_t i = 0; i < children.size(); ++i)
            if (tree_.Item(children[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    // Hit testing is done by the tree's childAt, since an item's rectangle covers its own circle
    // and not its children.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return NodeName(*Tree(), node_);
        case QAccessible::Description:
            return DescribeNode(*Tree(), node_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const TreeView& view = tree_.View();
        const QPointF at = view.CentreOf(node_);
        // Small circles still get a box at least 8 pixels across. toAlignedRect then grows it to
        // whole pixels: a centre at x 10.5 with r 4 spans 6.5 to 14.5 and becomes 6 to 15.
        const qreal r = std::max(view.Frame().Radius(), qreal(4));
        const QRect local = QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r).toAlignedRect();
        return {view.mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const TreeView& view = tree_.View();
        const bool current = node_ == tree_.Current();
        s.selectable = true;
        s.focusable = true;
        s.active = current;
        s.selected = current;
        s.focused = current && view.hasFocus();
        // ChildCount tells what the call has in the tree, childCount what is offered as items. A
        // child of the current call that made calls of its own is off the path, so it has the
        // first but not the second and reads as collapsed.
        const bool parentOfMore = Tree()->ChildCount(node_) > 0;
        s.expandable = parentOfMore;
        s.expanded = parentOfMore && childCount() > 0;
        s.collapsed = parentOfMore && childCount() == 0;
        s.offscreen = !view.rect().contains(view.CentreOf(node_).toPoint());
        return s;
    }

private:
    const SearchTree* Tree() const { return tree_.View().Tree(); }

    const TreeAccessible& tree_;
    TreeNode node_;
};

} // namespace

TreeAccessible::TreeAccessible(TreeView* view) : QAccessibleWidget(view, QAccessible::Tree) {
}

// The items hold a reference to this object, so they must go before it does.
TreeAccessible::~TreeAccessible() {
    Forget();
}

// Qt asks the installed factories by class name; a null answer leaves the object to the others.
// The widget check comes before the downcast.
QAccessibleInterface* TreeAccessible::Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("TreeView") && object->isWidgetType())
        return new TreeAccessible(static_cast<TreeView*>(object));
    return nullptr;
}

const TreeView& TreeAccessible::View() const {
    return *static_cast<const TreeView*>(widget());
}

TreeNode TreeAccessible::Current() const {
    const SearchTree* tree = View().Tree();
    if (tree == nullptr || tree->Empty())
        return NoNode;
    // A step outside 1 to StepCount stands for the start square's call, node 0.
    const std::int32_t step = View().Step();
    if (step < 1 || step > tree->StepCount())
        return 0;
    const knight::TreeStep shown = tree->At(step);
    // After the start square's own retreat the search is over: its call stays the one to read.
    const TreeNode n = shown.retreat ? shown.returnedTo : shown.node;
    return n != NoNode ? n : 0;
}

// Needs no null check on the tree: without one Current is NoNode, and the test stops there. For n
// = 4 with a subtree of 3 the range is 4 to 6, so a current call of 6 has n on its path and 7 does
// not.
bool TreeAccessible::OnPath(TreeNode n) const {
    // n is on the path down to the current call when the current call lies in n's subtree.
    const TreeNode current = Current();
    const SearchTree* tree = View().Tree();
    return current != NoNode && n <= current && current < n + tree->SubtreeSize(n);
}

std::vector<TreeNode> TreeAccessible::ChildrenOf(TreeNode n) const {
    std::vector<TreeNode> children;
    const SearchTree* tree = View().Tree();
    const TreeNode current = Current();
    if (tree == nullptr || current == NoNode || !OnPath(n))
        return children;
    // The current call's every child; above it, the one child the path goes down by.
    for (TreeNode c = n + 1; c < n + tree->SubtreeSize(n); c += tree->SubtreeSize(c))
        if (n == current || (c <= current && current < c + tree->SubtreeSize(c)))
            children.push_back(c);
    return children;
}

// Const but fills the mutable cache, as the const queries reach items through it. The id is kept
// rather than the pointer because deletion through QAccessible goes by id.
QAccessibleInterface* TreeAccessible::Item(TreeNode n) const {
    if (const auto found = items_.find(n); found != items_.end())
        return QAccessible::accessibleInterface(found->second);
    auto* item = new TreeItemAccessible(*this, n);
    items_.emplace(n, QAccessible::registerAccessibleInterface(item));
    return item;
}

int TreeAccessible::childCount() const {
    return Current() != NoNode ? 1 : 0;
}

QAccessibleInterface* TreeAccessible::child(int index) const {
    return index == 0 && childCount() == 1 ? Item(0) : nullptr;
}

int TreeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return childCount() == 1 && child == Item(0) ? 0 : -1;
}

QAccessibleInterface* TreeAccessible::childAt(int x, int y) const {
    const TreeView& view = View();
    const TreeNode n = view.NodeAt(view.mapFromGlobal(QPoint(x, y)));
    // Only a call that is an item; any other point of the picture is the tree's own.
    if (n == NoNode || !(OnPath(n) || (n > 0 && view.Tree()->Parent(n) == Current())))
        return nullptr;
    return Item(n);
}

QAccessibleInterface* TreeAccessible::focusChild() const {
    const TreeNode current = Current();
    return current != NoNode && View().hasFocus() ? Item(current) : nullptr;
}

void TreeAccessible::Forget() {
    for (const auto& [node, id] : items_)
        QAccessible::deleteAccessibleInterface(id);
    items_.clear();
}

// Returns early when neither tree nor current call changed, so repeated calls send nothing. With a
// new tree the old node numbers mean nothing, so every item goes; otherwise the items still
// reachable keep their interfaces, and with them their identity for the screen reader.
void TreeAccessible::Refresh() {
    const SearchTree* tree = View().Tree();
    const TreeNode current = Current();
    if (tree == toldTree_ && current == toldCurrent_)
        return;
    if (tree != toldTree_) {
        Forget();
    } else {
        // Items no longer on the path nor under the current call are gone.
        for (auto it = items_.begin(); it != items_.end();) {
            const TreeNode n = it->first;
            // The same test childAt uses. The tree is not null here: having none both times would
            // leave the current call at NoNode too, and the early return would have been taken.
            if (OnPath(n) || (n > 0 && tree->Parent(n) == current)) {
                ++it;
            } else {
                // The id is read from the entry, so the interface goes first; erase then gives the
                // next valid iterator.
                QAccessible::deleteAccessibleInterface(it->second);
                it = items_.erase(it);
            }
        }
    }
    toldTree_ = tree;
    toldCurrent_ = current;
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    // Sent after the reorder, so the item announced belongs to the new set; Item makes it if
    // needed. Focus is claimed only while the view has it, otherwise the change is told as a
    // selection.
    if (current != NoNode) {
        QAccessibleEvent now(Item(current),
                             View().hasFocus() ? QAccessible::Focus : QAccessible::Selection);
        QAccessible::updateAccessibility(&now);
    }
}
