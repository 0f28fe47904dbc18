// What a screen reader is told of the search tree: the view is a tree, and its items are calls,
// each named by its square and move number («c3, ход 5») and described as its hover text says.
// A tree of 1.7 million calls cannot be handed over whole: the items are the calls on the stack
// at the step shown, from the start square down, and the calls the shown one made, its children,
// one level below it. The shown call is the current item. Items are made when first asked for
// and let go once the step shown no longer has them.
#pragma once

#include "run/searchtree.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <unordered_map>
#include <vector>

class TreeView;

class TreeAccessible : public QAccessibleWidget {
public:
    explicit TreeAccessible(TreeView* view);
    ~TreeAccessible() override;

    // For QAccessible::installFactory: the interface of a TreeView.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Lets go of the items the step shown no longer has, and tells that the items changed and
    // which is current: at most two events, however many steps went by since the last time.
    void Refresh();

    // The parts of the tree the items read.
    const TreeView& View() const;
    knight::TreeNode Current() const; // the call of the step shown; the start square's before
    bool OnPath(knight::TreeNode n) const;
    std::vector<knight::TreeNode> ChildrenOf(knight::TreeNode n) const;
    // The item of call n, which must be one of the items.
    QAccessibleInterface* Item(knight::TreeNode n) const;

private:
    void Forget(); // every item, as when the tree changes

    mutable std::unordered_map<knight::TreeNode, QAccessible::Id> items_;
    const knight::SearchTree* toldTree_ = nullptr;
    knight::TreeNode toldCurrent_ = knight::NoNode;
};
