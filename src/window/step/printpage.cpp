#include "printpage.h"

#include "fonts.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace print {

namespace {

constexpr qreal MarginMm = 15;

} // namespace

void SetUpA4(QPdfWriter& pdf, const QString& title) {
    pdf.setResolution(Dpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                  QPageLayout::Millimeter));
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("knight5"));
}

QFont Font(qreal points, bool bold) {
    QFont font = fonts::Sans();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

qreal Paragraph(QPainter& painter, const QFont& font, const QString& text, qreal y, qreal width) {
    painter.setFont(font);
    const QRectF box(0, y, width, 1e6);
    const QRectF used = painter.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft, text);
    painter.drawText(box, Qt::TextWordWrap | Qt::AlignLeft, text);
    return used.bottom();
}

} // namespace print
