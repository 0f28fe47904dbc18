// The pages of a PDF document as the program's PDF writer lays them out, one dictionary a page
// with its media box in it, and the document without its time of writing.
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

// `pdf` with the time it was written left out: two writes of one page a second apart differ in
// their /CreationDate alone.
inline QByteArray PdfWithoutDate(QByteArray pdf) {
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+\\-']*\\)"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

} // namespace knight::testing
