#include "stackpanel.h"

#include "announcer.h"
#include "listfocus.h"
#include "steplayout.h"
#include "stepview.h"

#include "stepwords.h"

#include "colours.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// A panel's own name, and its highlighted row as screen readers hear it.
const QString Name = QStringLiteral("Стек вызовов");
const QString Empty = QStringLiteral("пуст: поиск окончен");

} // namespace

StackPanel::StackPanel(QWidget* parent) : MeasuredList(parent) {
    setObjectName(QStringLiteral("StepStack"));
    setAccessibleName(Name);
    setFocusPolicy(Qt::TabFocus);
    setUniformItemSizes(true);
    // The highlight is the search's, not the user's: the rows cannot be selected.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    ShowNothing();
    voice_ = new Announcer(this, [this] { return Description(); });
    listfocus::Install(this, [this] { return highlighted_; });
}

QString StackPanel::RowText(int row) const {
    return row >= 0 && row < depth_ ? item(row)->text() : QString();
}

void StackPanel::Highlight(int row, bool on) {
    if (row < 0 || row >= count()) // a row gone with its call needs no unhighlighting
        return;
    QListWidgetItem* it = item(row);
    QFont bold = font();
    bold.setBold(true);
    // Off, the row takes the panel's own font and colours again.
    it->setData(Qt::FontRole, on ? QVariant(bold) : QVariant());
    it->setData(Qt::BackgroundRole, on ? QVariant(QBrush(colours::HighlightFill)) : QVariant());
    it->setData(Qt::ForegroundRole, on ? QVariant(QBrush(colours::HighlightInk)) : QVariant());
}

void StackPanel::SetLevels(int depth) {
    // As many rows as calls, and no more: a screen reader counts the rows there are.
    while (count() > depth)
        delete takeItem(count() - 1);
    while (count() < depth) {
        auto* row = new QListWidgetItem(this);
        row->setFlags(Qt::ItemIsEnabled);
    }
    depth_ = depth;
}

void StackPanel::Show(const knight::CallStack& stack) {
    SetLevels(stack.depth);
    // Only the rows that differ from the ones shown change.
    for (int i = 0; i < stack.depth; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (i >= shown_.depth || !(stack.frames[index] == shown_.frames[index]))
            item(i)->setText(StackRowText(stack.frames[index]));
    }
    if (stack.highlighted != highlighted_) {
        Highlight(highlighted_, false);
        Highlight(stack.highlighted, true);
        highlighted_ = stack.highlighted;
    }
    shown_ = stack;
    if (highlighted_ >= 0) {
        listfocus::Follow(this, highlighted_);
        scrollToItem(item(highlighted_), QAbstractItemView::EnsureVisible);
        SetDescription(item(highlighted_)->text());
    } else {
        listfocus::Follow(this, -1);
        SetDescription(Empty);
    }
}

void StackPanel::ShowNothing() {
    Show(knight::CallStack{});
}

void StackPanel::changeEvent(QEvent* event) {
    MeasuredList::changeEvent(event);
    // The highlighted row's bold font follows the panel's size.
    if (event->type() == QEvent::FontChange && highlighted_ >= 0)
        Highlight(highlighted_, true);
}

void StackPanel::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
    // Every row takes the size of the last one (uniform item sizes): a change above it needs
    // only the rows that changed painted again, not the whole list laid out anew.
    if (bottomRight.row() < count() - 1)
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    else
        MeasuredList::dataChanged(topLeft, bottomRight, roles);
}

void StackPanel::resizeEvent(QResizeEvent* event) {
    MeasuredList::resizeEvent(event);
    if (highlighted_ >= 0) // still in view when the window changes its size
        scrollToItem(item(highlighted_), QAbstractItemView::EnsureVisible);
}

void StackPanel::Show(const StepView& view) {
    view.HasStep() ? Show(view.stack) : ShowNothing();
}

void StackPanel::SetSizes(const TextSizes& sizes) {
    SetTextSize(*this, sizes.panel);
}

void StackPanel::Tell(bool now) {
    now ? voice_->TellNow() : voice_->Changed();
}

int StackPanel::RowHeight() const {
    const knight::CallFrame longest{knight::SquareCount, {5, 5}, 8};
    return RowHeightOf(StackRowText(longest), true);
}

int StackPanel::HeightFor(int rows) const {
    return rows * RowHeight() + 2 * frameWidth();
}

int StackPanel::WidestRow() const {
    QFont bold = font();
    bold.setBold(true);
    const knight::CallFrame longest{knight::SquareCount, {5, 5}, 8};
    return QFontMetrics(bold).horizontalAdvance(StackRowText(longest)) + 2 * frameWidth() +
           2 * QFontMetrics(bold).averageCharWidth() + verticalScrollBar()->sizeHint().width();
}
