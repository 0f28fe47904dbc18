// «Сравнить»: what each strategy makes of the board and start square the step window shows,
// side by side: the fixed order, the class's own order when one is given, Warnsdorff's rule,
// the cut, and the best and the worst of the fixed order's eight turns. Steps in all, steps to
// the first tour, dead ends and tours. The rows are worked out one by one between the window's
// events, with their progress shown and a way to stop, so that even the 5x5 board's never holds
// the window still. A row worked out can be opened («Показать», or a double click) as the run
// the step window shows.
#pragma once

#include "lesson/strategy.h"

#include <QDialog>
#include <QTimer>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class CompareDialog : public QDialog {
    Q_OBJECT

public:
    CompareDialog(QWidget* parent, knight::BoardShape board, knight::Square start,
                  std::optional<knight::JumpOrder> classOrder = std::nullopt);

    // Whether every row is worked out; the table, its rows' names and figures as shown.
    bool IsDone() const { return next_ >= rows_.size(); }
    QTableWidget* Table() const { return table_; }
    // The strategy of row `row` once it is worked out (for the best or worst turn, the turn
    // picked); nothing before.
    std::optional<knight::Strategy> StrategyOfRow(int row) const;
    // Opens row `row` when it is worked out: emits strategyOpened with its strategy.
    void OpenRow(int row);

signals:
    void strategyOpened(const knight::Strategy& strategy);

private:
    struct Row {
        QString name;
        std::vector<knight::Strategy> strategies; // the best of them, or the worst, when several
        bool best = true;
        std::size_t chosen = 0; // in strategies, once worked out
    };
    void WorkOutNext();
    void Stop();

    knight::BoardShape board_;
    knight::Square start_;
    std::vector<Row> rows_;
    std::size_t next_ = 0;
    QTableWidget* table_;
    QProgressBar* progress_;
    QPushButton* stop_;
    QPushButton* open_;
    QTimer work_;
};
