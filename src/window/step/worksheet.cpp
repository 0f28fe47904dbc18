#include "worksheet.h"

#include "printpage.h"
#include "stepwords.h"

#include "colours.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <vector>

using knight::JumpState;
using knight::StepExplanation;
using print::Font;
using print::Paragraph;
using print::ParagraphHeight;

namespace {

// The states in the order the step window's legend lists them.
constexpr std::array<JumpState, 5> States = {
    JumpState::OffBoard, JumpState::OnPath, JumpState::Tried, JumpState::Next, JumpState::NotTried};

// How the jump tried `place`-th from where the search goes on stands, in words; with the fixed
// order the place is the jump's own number.
QString Answer(const StepExplanation& e, int place) {
    const knight::Onward onward = knight::OnwardFrom(e);
    const int jump = onward.plan.order[static_cast<std::size_t>(place - 1)];
    const JumpState state = onward.jumps[static_cast<std::size_t>(jump - 1)];
    if (state == JumpState::OffBoard)
        return QStringLiteral("прыжок %1 — ведёт за доску").arg(place);
    return QStringLiteral("прыжок %1 — на %2: %3")
        .arg(place)
        .arg(SquareName(knight::JumpTarget(onward.square, jump, e.board)),
             StepScene::JumpLegend(state));
}

// A page's heading, its board at `scale` centred across the page, and the y below them.
qreal HeadAndBoard(QPainter& painter, const QString& heading, const QString& subheading,
                   const StepScene& board, qreal scale, qreal width) {
    const qreal gap = print::Dpi / 6.0;
    qreal y = Paragraph(painter, Font(18, true), heading, 0, width);
    if (!subheading.isEmpty())
        y = Paragraph(painter, Font(12), subheading, y, width);
    painter.save();
    painter.translate((width - board.Size().width() * scale) / 2, y);
    board.Paint(painter, scale);
    painter.restore();
    painter.setPen(colours::Ink);
    return y + board.Size().height() * scale + gap;
}

// A mark as the board draws it, numbered or not, and its words beside it.
struct MarkRow {
    JumpState state;
    int jump; // 0 for no number
    QString words;
};

// The rows from `y` down, the marks at `scale` as on the board.
void PaintRows(QPainter& painter, const std::vector<MarkRow>& rows, qreal y, qreal scale,
               qreal rowHeight) {
    const QFont font = Font(12);
    const qreal markX = StepScene::Square * scale / 3; // the marks' middle, a little in
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qreal middle = y + (static_cast<qreal>(i) + 0.5) * rowHeight;
        StepScene::PaintJumpMark(painter, {markX, middle}, scale, rows[i].state, rows[i].jump);
        painter.setPen(colours::Ink);
        painter.setFont(font);
        painter.drawText(QRectF(markX * 2, middle - rowHeight / 2, 1e5, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, rows[i].words);
    }
}

} // namespace

std::optional<Worksheet> MakeWorksheet(const StepPicture& picture, const QString& title) {
    if (!picture.step.has_value() || picture.step->kind != StepExplanation::Kind::Entry)
        return std::nullopt;
    const StepExplanation& e = *picture.step;
    Worksheet sheet;
    sheet.title = title;
    // The page's heading says what the board's own title line would.
    sheet.answer = picture;
    sheet.answer.title.clear();
    sheet.answer.blankJumps = false;
    sheet.question = sheet.answer;
    sheet.question.blankJumps = true;
    const QString square = SquareName(e.square);
    sheet.ask =
        (e.AtStartSquare() ? QStringLiteral("Конь стоит на начальном поле %1. ")
                           : QStringLiteral("Конь только что прыгнул на %1. "))
            .arg(square) +
        QStringLiteral("Как обстоят восемь прыжков с %1? Закрасьте каждый квадратик:").arg(square);
    for (int place = 1; place <= 8; ++place)
        sheet.answers << Answer(e, place);
    return sheet;
}

QByteArray WorksheetPdf(const StepPicture& picture, const QString& title, const print::Code& code) {
    const std::optional<Worksheet> sheet = MakeWorksheet(picture, title);
    if (!sheet)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    print::SetUpA4(pdf, title);

    QPainter painter(&pdf);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colours::Ink);
    const qreal width = pdf.width();
    const qreal height = pdf.height();
    const qreal gap = print::Dpi / 6.0;
    const qreal rowHeight = QFontMetricsF(Font(12), &pdf).lineSpacing() * 1.8;

    // Both boards alike, over some three fifths of the page (less, to leave the code its room),
    // the legend left out: the key and the answers say what the marks mean.
    const StepScene question(sheet->question, StepScene::LegendPlacement::Hidden);
    const StepScene answer(sheet->answer, StepScene::LegendPlacement::Hidden);
    const QSizeF size = question.Size();
    qreal room = height * 0.62;
    if (!code.IsEmpty())
        room =
            std::min(room, height - ParagraphHeight(painter, Font(18, true), sheet->title, width) -
                               ParagraphHeight(painter, Font(13), sheet->ask, width) -
                               7 * rowHeight - print::CodeHeight(painter, code) - 3 * gap);
    const qreal scale = std::min(width / size.width(), room / size.height());

    qreal y = HeadAndBoard(painter, sheet->title, QString(), question, scale, width);
    y = Paragraph(painter, Font(13), sheet->ask, y, width) + gap / 2;
    std::vector<MarkRow> key;
    for (const JumpState state : States)
        key.push_back({state, 0, StepScene::JumpLegend(state)});
    const knight::Onward onward = knight::OnwardFrom(*picture.step);
    if (std::find(onward.jumps.begin(), onward.jumps.end(), JumpState::Cut) != onward.jumps.end())
        key.push_back({JumpState::Cut, 0, StepScene::JumpLegend(JumpState::Cut)});
    PaintRows(painter, key, y, scale, rowHeight);
    if (!code.IsEmpty())
        print::PaintCode(painter, code, y + static_cast<qreal>(key.size()) * rowHeight + gap / 2,
                         width);

    pdf.newPage();
    y = HeadAndBoard(painter, QStringLiteral("Ответы"), sheet->title, answer, scale, width);
    std::vector<MarkRow> answers;
    for (int place = 1; place <= 8; ++place)
        answers.push_back(
            {onward.jumps[onward.plan.order[static_cast<std::size_t>(place - 1)] - 1u], place,
             sheet->answers[place - 1]});
    PaintRows(painter, answers, y, scale, rowHeight);
    painter.end();
    return bytes;
}
