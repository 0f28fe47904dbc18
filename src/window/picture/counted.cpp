/*
 * Chooses the noun's form from the number's last two digits, then joins it to the number written
 * by Russian rules.
 */
#include "counted.h"

#include <QLocale>

QString Counted(qint64 n, const char* one, const char* few, const char* many) {
    // Two digits are needed because 111 ends in 1 yet, with `tens` 11, takes `many`, while 121
    // takes `one`.
    const qint64 tens = n % 100;
    const qint64 units = n % 10;
    const char* word = (units == 1 && tens != 11)                               ? one
                       : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few
                                                                                : many;
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n) + QLatin1Char(' ') +
           QString::fromUtf8(word);
}
