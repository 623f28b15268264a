/*
 * Formats numbers in German notation through one shared German locale, built once and reused by
 * every call.
 */
#include "gui/german_number.h"

#include <QLocale>

#include <algorithm>

namespace tessarin::gui {

QString germanNumber(double value, int decimals) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    QString text = german.toString(value, 'f', decimals);
    // A value that rounds to zero keeps no sign.
    if (text.startsWith(QLatin1Char('-')) &&
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        text.remove(0, 1);
    return text;
}

QString germanKilobytes(qint64 bytes) {
    // Integer division truncates first: 2047 bytes gives 1, shown as "1 KB".
    return germanNumber(double(bytes / 1024), 0) + QStringLiteral(" KB");
}

} // namespace tessarin::gui
