// The pages of a PDF document as the program's PDF writer lays them out: one dictionary a page,
// its media box in it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

namespace knight::testing {

// The pages of `pdf`, each as its media box in points.
inline QList<QSizeF> PdfPages(const QByteArray& pdf) {
    QList<QSizeF> pages;
    const QRegularExpression page(
        QStringLiteral("/Type\\s*/Page(?!s)[^>]*/MediaBox\\s*\\[\\s*0\\s+0\\s+"
                       "([\\d.]+)\\s+([\\d.]+)"));
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return pages;
}

} // namespace knight::testing
