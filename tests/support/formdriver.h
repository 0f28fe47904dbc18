// What the window's QtTest suites share: finding a widget by its name, reading a grid as text,
// and typing into the start-square box as a user would.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <QtTest>

namespace knight::testing {

// The child of `form` with this object name. A missing one ends the test program: every check
// after it would be about nothing.
template <class T> T* Child(const QWidget& form, const QString& name) {
    T* w = form.findChild<T*>(name);
    if (w == nullptr)
        qFatal("no widget %s", qPrintable(name));
    return w;
}

// The grid as rows of cells separated by spaces, empty cells as ".", rows by " / ".
inline QString GridText(const QTableWidget& grid) {
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QString t = grid.item(r, c)->text();
            cells << (t.isEmpty() ? QStringLiteral(".") : t);
        }
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral(" / "));
}

// Types `keys` into the box one key at a time, so that each goes through its key filter.
inline void TypeKeys(QLineEdit* edit, const QString& keys) {
    for (QChar ch : keys)
        QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(ch.toUpper().unicode()),
                            QString(ch), Qt::NoModifier);
}

// Empties the start-square box, types the square and presses Enter: one whole run.
inline void TypeSquareAndEnter(QLineEdit* edit1, const QString& square) {
    edit1->clear();
    TypeKeys(edit1, square);
    QTest::keyClick(edit1, Qt::Key_Return);
}

} // namespace knight::testing
