/*
 * Draws a key of colour samples with captions, laid out from left to right and wrapped into rows.
 * The constructor fills the list of entries, each a painting function with its text; Show adds or
 * removes the one entry that depends on the step's rule and keeps the accessible description in
 * line with the board. Measuring and painting walk the same list with the same entry width and the
 * same wrap test, so that the height reported to the layout fits the rows that are painted.
 */
#include "legendpanel.h"

#include "steplayout.h"
#include "stepscene.h"
#include "stepview.h"

#include <QPainter>

#include <algorithm>

namespace {

// The scene's jump mark is this many of its units wide.
constexpr qreal MarkUnits = 22;

} // namespace

LegendPanel::LegendPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StepLegend"));
    setAccessibleName(QStringLiteral("Условные обозначения"));
    setAccessibleDescription(StepScene::LegendWords());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height follows from the width, so the layout has to ask heightForWidth; without this
    // flag a wrapped second row would get no room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    using knight::JumpState;
    const std::pair<JumpState, const char*> marks[] = {
        {JumpState::OffBoard, "за доску"},      {JumpState::OnPath, "на пути коня"},
        {JumpState::Tried, "испробован"},       {JumpState::Next, "следующий"},
        {JumpState::NotTried, "не испробован"},
    };
    // The init capture copies the state, since C++17 does not let a lambda capture a structured
    // binding by its name.
    for (const auto& [state, text] : marks)
        entries_.push_back({[state = state](QPainter& painter, QPointF centre, qreal side) {
                                // Dividing by the mark's width in scene units turns a side in
                                // pixels into a scale: a side of 11 gives 0.5.
                                StepScene::PaintJumpMark(painter, centre, side / MarkUnits, state);
                            },
                            QString::fromUtf8(text)});
    using Frame = StepScene::Frame;
    const std::pair<Frame, const char*> frames[] = {
        {Frame::Entered, "конь пришёл"},
        {Frame::Left, "конь ушёл назад"},
        {Frame::Returned, "конь вернулся"},
    };
    for (const auto& [frame, text] : frames)
        entries_.push_back({[frame = frame](QPainter& painter, QPointF centre, qreal side) {
                                const QColor colour = StepScene::FrameColor(frame);
                                QColor fill = colour;
                                // An alpha of 70 out of 255 leaves the fill faint, so that the
                                // frame in the full colour stands out from it.
                                fill.setAlpha(70);
                                // The frame is an eighth of the side but at least 2 wide: a side
                                // of 24 gives 3, while a side of 12 would give 1.5 and gets 2.
                                painter.setPen(QPen(colour, std::max<qreal>(2, side / 8)));
                                painter.setBrush(fill);
                                painter.drawRect(
                                    QRectF(centre - QPointF(side, side) / 2, QSizeF(side, side)));
                            },
                            QString::fromUtf8(text)});
}

void LegendPanel::Show(const StepView& view) {
    // A view without a step counts as one without cuts; the step is tested before its plan is
    // read.
    const bool cuts =
        view.picture.step && view.picture.step->plan.rule == knight::JumpPlan::Rule::Cut;
    // Stepping through one run usually ends here, with no new layout and no new description.
    if (view.board.Squares() == boardSquares_ && cuts == cuts_)
        return;
    boardSquares_ = view.board.Squares();
    if (cuts != cuts_) {
        // The cut's mark goes after the other marks, before the frames.
        constexpr std::ptrdiff_t afterMarks = 5;
        // This runs only when the flag flips, so the mark is never added twice, and the erase hits
        // the very entry inserted here: the five marks from the constructor stay in front of it.
        if (cuts)
            entries_.insert(entries_.begin() + afterMarks,
                            {[](QPainter& painter, QPointF centre, qreal side) {
                                 StepScene::PaintJumpMark(painter, centre, side / MarkUnits,
                                                          knight::JumpState::Cut);
                             },
                             QStringLiteral("отсечён")});
        else
            entries_.erase(entries_.begin() + afterMarks);
        cuts_ = cuts;
        // One entry more or less can change the number of rows, so the layout must ask for the
        // height again, and the panel must be painted anew even if its size stays.
        updateGeometry();
        update();
    }
    // Set outside the branch above, because a new board changes the words even when the cut mark
    // stays as it was.
    setAccessibleDescription(StepScene::LegendWords(view.board, cuts));
}

void LegendPanel::SetSizes(const TextSizes& sizes) {
    SetTextSize(*this, sizes.panel);
    updateGeometry();
}

int LegendPanel::RowHeight() const {
    return fontMetrics().height() * 5 / 4;
}

// The sample's square, a third of it as a gap, the text, and one more square as the space before
// the next entry: a font height of 18 and a text of 60 give 18 + 6 + 60 + 18 = 102.
int LegendPanel::EntryWidth(const Entry& entry) const {
    const int side = fontMetrics().height();
    return side + side / 3 + fontMetrics().horizontalAdvance(entry.text) + side;
}

// Fills each row greedily. At width 200, entries of 90, 80 and 70 reach 90, 170 and then 240, so
// the third opens a second row. The x > 0 test lets an entry wider than the panel stand at the
// start of a row without leaving an empty row above it.
int LegendPanel::RowsFor(int width) const {
    int rows = 1;
    int x = 0;
    for (const Entry& entry : entries_) {
        const int w = EntryWidth(entry);
        if (x > 0 && x + w > width) {
            ++rows;
            x = 0;
        }
        x += w;
    }
    return rows;
}

int LegendPanel::heightForWidth(int width) const {
    return RowsFor(width) * RowHeight();
}

// The preferred size has all the entries on a single row.
QSize LegendPanel::sizeHint() const {
    int width = 0;
    for (const Entry& entry : entries_)
        width += EntryWidth(entry);
    return {width, RowHeight()};
}

// The panel may shrink until its widest entry just fits, and is then as tall as the rows needed at
// that width.
QSize LegendPanel::minimumSizeHint() const {
    int widest = 0;
    for (const Entry& entry : entries_)
        widest = std::max(widest, EntryWidth(entry));
    return {widest, heightForWidth(widest)};
}

void LegendPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = fontMetrics().height();
    const int row = RowHeight();
    int x = 0;
    int y = 0;
    for (const Entry& entry : entries_) {
        const int w = EntryWidth(entry);
        // The same test as in RowsFor; if the two differed, the last rows could fall outside the
        // widget's height.
        if (x > 0 && x + w > width()) {
            x = 0;
            y += row;
        }
        // A sample changes the pen and the brush, which must not leak into the caption or the next
        // sample.
        painter.save();
        entry.sample(painter, QPointF(x + side / 2.0, y + row / 2.0), side * 0.8);
        painter.restore();
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + side + side / 3, y, w, row), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.text);
        x += w;
    }
}
