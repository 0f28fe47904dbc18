/*
 * Fills a table that sets search strategies for one board and start square side by side. The
 * constructor breaks the rows down into a list of distinct searches and starts a timer; each tick
 * runs one search, stores its figures and fills the rows whose searches have all been made. The
 * lists stay in step: figures_[i] belongs to searches_[i], and next_ counts the searches made.
 * Rows are added before the table and the progress bar are sized, as both take their counts from
 * them once. A filled row can be opened, which emits its strategy.
 */
#include "comparedialog.h"

#include "stepwords.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The numbers are run together with no separator, so 3, 4, 5 reads "345"; that stays readable only
// while each is a single digit.
QString OrderText(const knight::JumpOrder& order) {
    QString text;
    for (const int j : order)
        text += QString::number(j);
    return text;
}

// Which of `figures` a row shows: the one finding a tour soonest, or latest; the first of
// equals.
std::size_t Pick(const std::vector<knight::StrategyFigures>& figures, bool best) {
    // A strategy that finds no tour finds its first one last of all.
    const auto soon = [](const knight::StrategyFigures& x) {
        return x.tours > 0 ? x.stepsToFirstTour : INT64_MAX;
    };
    // Index 0 is the answer until another entry beats it, so `figures` must not be empty. With
    // first tours at 50, none and 20 steps, the best is index 2 and the worst index 1.
    std::size_t picked = 0;
    for (std::size_t i = 1; i < figures.size(); ++i)
        if (best ? soon(figures[i]) < soon(figures[picked])
                 : soon(figures[i]) > soon(figures[picked]))
            picked = i;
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
    AddRow(QStringLiteral("Порядок прыжков 1–8"), {{StrategyKind::FixedOrder}});
    if (classOrder)
        AddRow(QStringLiteral("Порядок класса ") + OrderText(*classOrder),
               {{StrategyKind::Order, *classOrder}});
    AddRow(QStringLiteral("Правило Варнсдорфа"), {{StrategyKind::Warnsdorff}});
    AddRow(QStringLiteral("С отсечением"), {{StrategyKind::Cut}});
    // One strategy for each of the eight starting turns. Both rows below pass the same list, so
    // the second finds its searches already listed and costs no extra work.
    std::vector<knight::Strategy> turns;
    for (int k = 0; k < 8; ++k)
        turns.push_back({StrategyKind::Order, knight::RotatedOrder(k)});
    AddRow(QStringLiteral("Лучший поворот порядка"), turns, true);
    AddRow(QStringLiteral("Худший поворот порядка"), turns, false);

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
    // Fill rewrites the name of a row with several searches through item(r, 0), so these cells
    // must exist before the first tick.
    for (int r = 0; r < table_->rowCount(); ++r)
        table_->setItem(r, 0, new QTableWidgetItem(rows_[static_cast<std::size_t>(r)].name));
    progress_->setObjectName(QStringLiteral("CompareProgress"));
    // The bar counts searches, not rows: a turn row alone stands for eight of them.
    progress_->setRange(0, static_cast<int>(searches_.size()));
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

    // One search at each turn of the event loop: one of 5x5 takes a tenth of a second at most,
    // and the window answers in between.
    work_.setInterval(0);
    connect(&work_, &QTimer::timeout, this, &CompareDialog::WorkOutNext);
    work_.start();
}

// `strategies` needs at least one entry, since WorkOutNext takes the largest index of the row's
// searches and Pick falls back on the first.
void CompareDialog::AddRow(const QString& name, const std::vector<knight::Strategy>& strategies,
                           bool best) {
    Row row{name, {}, best};
    for (const knight::Strategy& strategy : strategies) {
        // For a strategy not listed yet the distance to the end is the index it is about to get:
        // with 3 searches stored it is 3. It is taken before the push_back, which may move the
        // vector and leave `found` dangling.
        const auto found = std::find(searches_.begin(), searches_.end(), strategy);
        row.searches.push_back(static_cast<std::size_t>(found - searches_.begin()));
        if (found == searches_.end())
            searches_.push_back(strategy);
    }
    rows_.push_back(std::move(row));
}

void CompareDialog::WorkOutNext() {
    // Keeps searches_[next_] in range should a tick come with nothing left to make.
    if (IsDone()) {
        Stop();
        return;
    }
    figures_.push_back(knight::SearchWithStrategy(board_, start_, searches_[next_]));
    // Searches are made in index order, so a row is ready once its highest index is below next_. A
    // row holding searches 3 to 10 is filled by the tick that brings next_ to 11.
    ++next_;
    // The rows whose searches are all made now.
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (Row& row = rows_[r];
            !row.filled && *std::max_element(row.searches.begin(), row.searches.end()) < next_)
            Fill(row, static_cast<int>(r));
    progress_->setValue(static_cast<int>(next_));
    // The current row may have been filled by this very tick; no cell change reports that, so the
    // button is brought up to date here as well.
    open_->setEnabled(StrategyOfRow(table_->currentRow()).has_value());
    if (IsDone())
        Stop();
}

// The local figures stand in the order of row.searches, so `chosen` is a position in that list,
// and the strategy is reached in two hops: searches_[row.searches[row.chosen]].
void CompareDialog::Fill(Row& row, int r) {
    std::vector<knight::StrategyFigures> figures;
    for (const std::size_t i : row.searches)
        figures.push_back(figures_[i]);
    row.chosen = Pick(figures, row.best);
    row.filled = true;
    const knight::StrategyFigures& f = figures[row.chosen];
    // Only a row that picks among several searches needs to say which order won; the others carry
    // their whole name already.
    if (row.searches.size() > 1)
        table_->item(r, 0)->setText(row.name + QStringLiteral(" ") +
                                    OrderText(searches_[row.searches[row.chosen]].order));
    // Without a tour stepsToFirstTour has nothing to tell, so a dash takes its place.
    const QString cells[] = {GroupedNumber(f.steps),
                             f.tours > 0 ? GroupedNumber(f.stepsToFirstTour) : QStringLiteral("—"),
                             GroupedNumber(f.deadEnds), GroupedNumber(f.tours)};
    // Column 0 holds the name, hence c + 1. The table takes ownership of each item.
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, c + 1, item);
    }
}

// Reached from the button and from the last search alike. The figures made so far are kept, so
// filled rows can still be opened. The progress bar replaces %v and %m with its value and maximum,
// as in 4 of 11.
void CompareDialog::Stop() {
    work_.stop();
    stop_->setEnabled(false);
    progress_->setFormat(IsDone() ? QStringLiteral("Готово")
                                  : QStringLiteral("Остановлено: %v из %m"));
}

std::optional<knight::Strategy> CompareDialog::StrategyOfRow(int row) const {
    // currentRow() is -1 when no cell is current; the sign is tested first because the cast would
    // turn it into a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return std::nullopt;
    const Row& r = rows_[static_cast<std::size_t>(row)];
    if (!r.filled)
        return std::nullopt;
    return searches_[r.searches[r.chosen]];
}

// A double click can land on a row still waiting for its searches; nothing is emitted then.
void CompareDialog::OpenRow(int row) {
    if (const std::optional<knight::Strategy> strategy = StrategyOfRow(row))
        emit strategyOpened(*strategy);
}
