#include "codepanel.h"

#include "announcer.h"
#include "fonts.h"
#include "listfocus.h"
#include "steplayout.h"
#include "stepview.h"

#include "colours.h"

#include <QEvent>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The loop's line, shaded while its loop has a jump to go on with.

const QString Name = QStringLiteral("Код поиска");

QString TextOf(std::string_view line) {
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// The longest note, so that the panel's width holds every one of them.
const QString WidestNote = QStringLiteral("   ← прыжков больше нет");

} // namespace

// A negative jump is one not known, 0 means none is left, and 5 gives "← прыжок 5".
QString LoopNote(int jump) {
    if (jump < 0)
        return QStringLiteral("   ← прыжок ?");
    return jump == 0 ? QStringLiteral("   ← прыжков больше нет")
                     : QStringLiteral("   ← прыжок %1").arg(jump);
}

CodePanel::CodePanel(QWidget* parent) : MeasuredList(parent) {
    setObjectName(QStringLiteral("StepCode"));
    setAccessibleName(Name);
    setFocusPolicy(Qt::TabFocus);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    setFont(fonts::Mono());
    FillLines();
    ShowNothing();
    voice_ = new Announcer(this, [this] { return Description(); });
    listfocus::Install(this, [this] { return highlighted_; });
}

QSize CodePanel::WholeSize() const {
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        QString text = TextOf(language_->lines[static_cast<std::size_t>(i)]);
        if (i == LoopLine())
            text += WidestNote;
        widest = std::max(widest, boldMetrics.horizontalAdvance(text));
    }
    const int rows = count() * RowHeightOf(TextOf(language_->lines[0]), true);
    const int frame = 2 * frameWidth();
    // A few pixels for the items' own margins.
    return {widest + frame + 2 * metrics.averageCharWidth(), rows + frame + 2};
}

QSize CodePanel::ShownSize() const {
    const QSize whole = WholeSize();
    if (count() <= MostRows)
        return whole;
    const int row = (whole.height() - 2 * frameWidth() - 2) / count();
    return {whole.width() + verticalScrollBar()->sizeHint().width(),
            MostRows * row + 2 * frameWidth() + 2};
}

void CodePanel::Highlight(int line, bool on) {
    if (line < 0)
        return;
    QListWidgetItem* it = item(line);
    QFont bold = font();
    bold.setBold(true);
    it->setData(Qt::FontRole, on ? QVariant(bold) : QVariant());
    it->setData(Qt::BackgroundRole, on ? QVariant(QBrush(colours::HighlightFill)) : QVariant());
    it->setData(Qt::ForegroundRole, on ? QVariant(QBrush(colours::HighlightInk)) : QVariant());
}

void CodePanel::FillLines() {
    clear();
    for (std::size_t i = 0; i < language_->lines.size(); ++i) {
        auto* row = new QListWidgetItem(TextOf(language_->LineFor(i, board_, start_)), this);
        row->setFlags(Qt::ItemIsEnabled);
    }
}

void CodePanel::SetLanguage(const knight::SearchCodeLanguage& language) {
    if (&language == language_)
        return;
    const int shown = highlighted_;
    const auto line = [this, shown]() -> std::optional<knight::CodeLine> {
        for (std::size_t i = 0; i < knight::SearchCodeLineCount; ++i)
            if (static_cast<int>(language_->lineOf[i]) == shown)
                return static_cast<knight::CodeLine>(i);
        return std::nullopt;
    }();
    const int jump = jump_;
    language_ = &language;
    highlighted_ = -1;
    FillLines();
    if (!line) {
        ShowNothing();
        return;
    }
    // The new loop line has no note yet, whatever jump the old one showed.
    jump_ = std::numeric_limits<int>::min();
    Show(knight::CodeStep{*line, jump});
}

void CodePanel::SetRun(knight::BoardShape board, knight::Square start) {
    board_ = board;
    start_ = start;
    // Only the lines that name a figure of the run change; the loop's, which has none, keeps
    // its note.
    for (std::size_t i = 0; i < language_->lines.size(); ++i)
        if (language_->Varies(i))
            item(static_cast<int>(i))->setText(TextOf(language_->LineFor(i, board, start)));
}

void CodePanel::Show(knight::CodeStep step) {
    const int line = static_cast<int>(language_->Line(step.line));
    if (line != highlighted_) {
        Highlight(highlighted_, false);
        Highlight(line, true);
        highlighted_ = line;
        listfocus::Follow(this, line);
        if (count() > MostRows)
            scrollToItem(item(line), QAbstractItemView::PositionAtCenter);
    }
    if (step.jump != jump_) {
        jump_ = step.jump;
        QListWidgetItem* loop = item(LoopLine());
        loop->setText(TextOf(language_->lines[language_->Line(knight::CodeLine::Loop)]) +
                      LoopNote(jump_));
        loop->setData(Qt::BackgroundRole,
                      jump_ != 0 ? QVariant(QBrush(colours::LoopFill)) : QVariant());
        // Dark ink on the light shade, whatever the palette's text colour.
        loop->setData(Qt::ForegroundRole,
                      jump_ != 0 ? QVariant(QBrush(colours::HighlightInk)) : QVariant());
    }
    SetDescription(item(line)->text().trimmed() + QStringLiteral("; ") +
                   LoopNote(jump_).remove(QStringLiteral("←")).trimmed());
}

void CodePanel::ShowNothing() {
    Highlight(highlighted_, false);
    highlighted_ = -1;
    jump_ = -1;
    QListWidgetItem* loop = item(LoopLine());
    loop->setText(TextOf(language_->lines[language_->Line(knight::CodeLine::Loop)]));
    loop->setData(Qt::BackgroundRole, QVariant());
    loop->setData(Qt::ForegroundRole, QVariant());
    SetDescription(QString());
}

void CodePanel::changeEvent(QEvent* event) {
    MeasuredList::changeEvent(event);
    if (event->type() == QEvent::FontChange && highlighted_ >= 0)
        Highlight(highlighted_, true);
}

void CodePanel::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) {
    // A list lays all its rows out again, and so paints them all, whenever a row changes. With
    // uniform item sizes every row takes the size of the last one, so a change that leaves that
    // size as it was moves nothing: the rows that changed are painted again, and that is all.
    const QModelIndex last = model()->index(count() - 1, 0);
    if (bottomRight.row() < last.row() || sizeHintForIndex(last) == laidOutLine_)
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    else
        MeasuredList::dataChanged(topLeft, bottomRight, roles);
}

void CodePanel::doItemsLayout() {
    laidOutLine_ = count() > 0 ? sizeHintForIndex(model()->index(count() - 1, 0)) : QSize();
    MeasuredList::doItemsLayout();
}

void CodePanel::paintEvent(QPaintEvent* event) {
    // The list paints every row that meets the box around what changed, and a step changes the
    // line it leaves, the line it highlights and the loop's, often far apart: each band of
    // changed rows is painted on its own. Not where a row meets two of them, which would have
    // its text drawn twice over itself.
    const QRegion changed = event->region();
    const auto rowsMeetingTwo = [this, &changed] {
        for (int row = 0; row < count(); ++row) {
            const QRect rect = visualItemRect(item(row));
            int meeting = 0;
            for (const QRect& band : changed)
                meeting += band.intersects(rect) ? 1 : 0;
            if (meeting > 1)
                return true;
        }
        return false;
    };
    if (changed.rectCount() < 2 || rowsMeetingTwo()) {
        MeasuredList::paintEvent(event);
        return;
    }
    for (const QRect& band : changed) {
        QPaintEvent part(band);
        MeasuredList::paintEvent(&part);
    }
}

void CodePanel::Show(const StepView& view) {
    // The start square is move 1 of every path but the last step's, which backs out of it.
    knight::Square start = start_;
    if (view.HasStep())
        start = view.picture.length > 0 ? view.picture.path[0] : view.picture.step->square;
    if (!view.board.Contains(start))
        start = {1, 1};
    if (view.board != board_ || start != start_)
        SetRun(view.board, start);
    view.HasStep() ? Show(view.line) : ShowNothing();
}

void CodePanel::SetSizes(const TextSizes& sizes) {
    SetTextSize(*this, sizes.panel);
}

void CodePanel::Tell(bool now) {
    now ? voice_->TellNow() : voice_->Changed();
}

int CodePanel::LoopLine() const {
    return static_cast<int>(language_->Line(knight::CodeLine::Loop));
}
