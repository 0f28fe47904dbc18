// «Сравнить»: what each strategy makes of the board and start square the step window shows,
// side by side: the fixed order, the class's own order when one is given, Warnsdorff's rule,
// the cut, and the best and the worst of the fixed order's eight turns. Steps in all, steps to
// the first tour, dead ends and tours. The searches are made one by one between the window's
// events, each strategy once whichever rows show it, with their progress shown and a way to
// stop, so that even the 5x5 board's never hold the window still. A row worked out can be opened
// («Показать», or a double click) as the run the step window shows.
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
    bool IsDone() const { return next_ >= searches_.size(); }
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
        // In searches_: the best of them, or the worst, when several.
        std::vector<std::size_t> searches;
        bool best = true;
        bool filled = false;
        std::size_t chosen = 0; // in searches, once filled
    };
    void AddRow(const QString& name, const std::vector<knight::Strategy>& strategies,
                bool best = true);
    void WorkOutNext();
    void Fill(Row& row, int r);
    void Stop();

    knight::BoardShape board_;
    knight::Square start_;
    std::vector<Row> rows_;
    std::vector<knight::Strategy> searches_;       // each strategy of the rows once
    std::vector<knight::StrategyFigures> figures_; // [i] for searches_[i], i < next_
    std::size_t next_ = 0;
    QTableWidget* table_;
    QProgressBar* progress_;
    QPushButton* stop_;
    QPushButton* open_;
    QTimer work_;
};
