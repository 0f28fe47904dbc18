#include "codepanel.h"

#include "announcer.h"
#include "fonts.h"
#include "steplayout.h"
#include "stepview.h"

#include "stepcolours.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// The loop's line, shaded while its loop has a jump to go on with.

const QString Name = QStringLiteral("Код поиска");

QString TextOf(std::string_view line) {
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// The longest note, so that the panel's width holds every one of them.
const QString WidestNote = QStringLiteral("   ← прыжков больше нет");

} // namespace

QString LoopNote(int jump) {
    if (jump < 0)
        return QStringLiteral("   ← прыжок ?");
    return jump == 0 ? QStringLiteral("   ← прыжков больше нет")
                     : QStringLiteral("   ← прыжок %1").arg(jump);
}

CodePanel::CodePanel(QWidget* parent) : QListWidget(parent) {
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
    for (const std::string_view line : language_->lines) {
        auto* row = new QListWidgetItem(TextOf(line), this);
        row->setFlags(Qt::ItemIsEnabled);
    }
    ShowNothing();
    voice_ = new Announcer(this, [this] { return Description(); });
}

QSize CodePanel::WholeSize() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        QString text = TextOf(language_->lines[static_cast<std::size_t>(i)]);
        if (i == LoopLine())
            text += WidestNote;
        QFont bold = font();
        bold.setBold(true);
        widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(text));
    }
    const int rows = count() * std::max(sizeHintForRow(0), metrics.height());
    const int frame = 2 * frameWidth();
    // A few pixels for the items' own margins.
    return {widest + frame + 2 * metrics.averageCharWidth(), rows + frame + 2};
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

void CodePanel::SetBoard(knight::BoardShape board) {
    // Only the line that names the board's number of squares changes; the loop's keeps its note.
    for (std::size_t i = 0; i < language_->lines.size(); ++i)
        if (language_->lines[i].find(language_->squaresFigure) != std::string_view::npos)
            item(static_cast<int>(i))->setText(TextOf(language_->LineFor(i, board)));
}

void CodePanel::Show(knight::CodeStep step) {
    const int line = static_cast<int>(language_->Line(step.line));
    if (line != highlighted_) {
        Highlight(highlighted_, false);
        Highlight(line, true);
        highlighted_ = line;
        setCurrentRow(line, QItemSelectionModel::NoUpdate);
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
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && highlighted_ >= 0)
        Highlight(highlighted_, true);
}

void CodePanel::Show(const StepView& view) {
    if (view.board != board_) {
        board_ = view.board;
        SetBoard(board_);
    }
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
