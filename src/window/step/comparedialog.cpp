#include "comparedialog.h"

#include "stepwords.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString OrderText(const knight::JumpOrder& order) {
    QString text;
    for (const int j : order)
        text += QString::number(j);
    return text;
}

// A row's figures: the best of its strategies, the one finding a tour soonest, or the worst.
knight::StrategyFigures Pick(knight::BoardShape board, knight::Square start,
                             const std::vector<knight::Strategy>& strategies, bool best,
                             std::size_t* chosen) {
    knight::StrategyFigures picked;
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        const knight::StrategyFigures f = knight::SearchWithStrategy(board, start, strategies[i]);
        // A strategy that finds no tour finds its first one last of all.
        const auto soon = [](const knight::StrategyFigures& x) {
            return x.tours > 0 ? x.stepsToFirstTour : INT64_MAX;
        };
        if (i == 0 || (best ? soon(f) < soon(picked) : soon(f) > soon(picked))) {
            picked = f;
            *chosen = i;
        }
    }
    return picked;
}

} // namespace

CompareDialog::CompareDialog(QWidget* parent, knight::BoardShape board, knight::Square start,
                             std::optional<knight::JumpOrder> classOrder)
    : QDialog(parent), board_(board), start_(start), table_(new QTableWidget(this)),
      progress_(new QProgressBar(this)), stop_(new QPushButton(QStringLiteral("Стоп"), this)),
      open_(new QPushButton(QStringLiteral("Показать"), this)) {
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(QStringLiteral("Сравнить: доска %1x%2, начальное поле %3")
                       .arg(board.cols)
                       .arg(board.rows)
                       .arg(SquareName(start)));
    using knight::StrategyKind;
    rows_.push_back({QStringLiteral("Порядок прыжков 1–8"), {{StrategyKind::FixedOrder}}});
    if (classOrder)
        rows_.push_back({QStringLiteral("Порядок класса ") + OrderText(*classOrder),
                         {{StrategyKind::Order, *classOrder}}});
    rows_.push_back({QStringLiteral("Правило Варнсдорфа"), {{StrategyKind::Warnsdorff}}});
    rows_.push_back({QStringLiteral("С отсечением"), {{StrategyKind::Cut}}});
    std::vector<knight::Strategy> turns;
    for (int k = 0; k < 8; ++k)
        turns.push_back({StrategyKind::Order, knight::RotatedOrder(k)});
    rows_.push_back({QStringLiteral("Лучший поворот порядка"), turns, true});
    rows_.push_back({QStringLiteral("Худший поворот порядка"), turns, false});

    table_->setObjectName(QStringLiteral("CompareTable"));
    table_->setColumnCount(5);
    table_->setHorizontalHeaderLabels({QStringLiteral("Стратегия"), QStringLiteral("Шагов поиска"),
                                       QStringLiteral("До первого решения"),
                                       QStringLiteral("Тупиков"), QStringLiteral("Решений")});
    table_->setRowCount(static_cast<int>(rows_.size()));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The strategy's name takes what the figures leave of the dialog's width.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int r = 0; r < table_->rowCount(); ++r)
        table_->setItem(r, 0, new QTableWidgetItem(rows_[static_cast<std::size_t>(r)].name));
    progress_->setObjectName(QStringLiteral("CompareProgress"));
    progress_->setRange(0, static_cast<int>(rows_.size()));
    stop_->setObjectName(QStringLiteral("CompareStop"));
    connect(stop_, &QPushButton::clicked, this, &CompareDialog::Stop);
    open_->setObjectName(QStringLiteral("CompareOpen"));
    open_->setToolTip(QStringLiteral("Показать поиск выбранной стратегии в окне шагов"));
    open_->setEnabled(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto current = [this] { return table_->currentRow(); };
    connect(open_, &QPushButton::clicked, this, [this, current] { OpenRow(current()); });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) { OpenRow(row); });
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row) { open_->setEnabled(StrategyOfRow(row).has_value()); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(progress_, 1);
    bar->addWidget(stop_);
    bar->addWidget(open_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(bar);
    resize(760, 320);

    // One row at each turn of the event loop: a 5x5 row takes a fraction of a second, and the
    // window answers in between.
    work_.setInterval(0);
    connect(&work_, &QTimer::timeout, this, &CompareDialog::WorkOutNext);
    work_.start();
}

void CompareDialog::WorkOutNext() {
    if (IsDone()) {
        Stop();
        return;
    }
    Row& row = rows_[next_];
    std::size_t& chosen = row.chosen;
    const knight::StrategyFigures f = Pick(board_, start_, row.strategies, row.best, &chosen);
    const int r = static_cast<int>(next_);
    if (row.strategies.size() > 1)
        table_->item(r, 0)->setText(row.name + QStringLiteral(" ") +
                                    OrderText(row.strategies[chosen].order));
    const QString cells[] = {GroupedNumber(f.steps),
                             f.tours > 0 ? GroupedNumber(f.stepsToFirstTour) : QStringLiteral("—"),
                             GroupedNumber(f.deadEnds), GroupedNumber(f.tours)};
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, c + 1, item);
    }
    ++next_;
    progress_->setValue(static_cast<int>(next_));
    open_->setEnabled(StrategyOfRow(table_->currentRow()).has_value());
    if (IsDone())
        Stop();
}

void CompareDialog::Stop() {
    work_.stop();
    stop_->setEnabled(false);
    progress_->setFormat(IsDone() ? QStringLiteral("Готово")
                                  : QStringLiteral("Остановлено: %v из %m"));
}

std::optional<knight::Strategy> CompareDialog::StrategyOfRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= next_)
        return std::nullopt;
    const Row& r = rows_[static_cast<std::size_t>(row)];
    return r.strategies[r.chosen];
}

void CompareDialog::OpenRow(int row) {
    if (const std::optional<knight::Strategy> strategy = StrategyOfRow(row))
        emit strategyOpened(*strategy);
}
