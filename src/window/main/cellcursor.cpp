/*
 * Filters a grid's key presses and keeps a row and a column of its own, apart from the grid's
 * current cell. Ctrl with an arrow moves that position and speaks the cell's accessible text;
 * other keys pass on.
 */
#include "cellcursor.h"

#include "speaker.h"

#include <QKeyEvent>
#include <QTableWidget>

#include <algorithm>

// The row count is read here, so the grid needs its rows before Install.
CellCursor::CellCursor(QTableWidget* grid)
    : QObject(grid), grid_(grid), row_(grid->rowCount() - 1) {
}

void CellCursor::Install(QTableWidget* grid) {
    grid->installEventFilter(new CellCursor(grid));
}

bool CellCursor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers modifiers = key->modifiers();
    // Some platforms flag arrow keys as keypad keys, which would defeat the exact comparison with
    // Ctrl below.
    modifiers.setFlag(Qt::KeypadModifier, false);
    if (modifiers != Qt::ControlModifier)
        return false;
    int row = row_;
    int column = column_;
    switch (key->key()) {
    case Qt::Key_Left:
        --column;
        break;
    case Qt::Key_Right:
        ++column;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    default:
        return false;
    }
    row_ = std::clamp(row, 0, grid_->rowCount() - 1);
    column_ = std::clamp(column, 0, grid_->columnCount() - 1);
    if (const QTableWidgetItem* cell = grid_->item(row_, column_))
        Speaker::Say(cell->data(Qt::AccessibleTextRole).toString());
    return true;
}
