// Cell by cell: on a grid that has the focus, Ctrl and the arrows walk a cursor over the cells,
// and each cell it comes to is said aloud as a screen reader reads it («c3: ход 13»). The arrows
// alone keep what they do on the grids (the tours, the replay); nothing of the cursor is drawn,
// and the grid keeps no current cell. It starts on a1 and stops at the board's edges.
#pragma once

#include <QObject>

class QTableWidget;

class CellCursor : public QObject {
public:
    // Gives `grid` its cursor; the grid owns it. Installed after the grid's other key filters,
    // so that it sees its keys first.
    static void Install(QTableWidget* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CellCursor(QTableWidget* grid);

    QTableWidget* grid_;
    int row_;        // grid row 0 is rank 5
    int column_ = 0; // column 0 is file a
};
