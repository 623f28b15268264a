/*
 * Implements the text helpers used when dictionary and table field names are compared and
 * displayed.
 */
#include "tables/text_rules.h"

#include <cmath>

namespace tessarin::tables {

QString trimRight(const QString& text) {
    qsizetype end = text.size();
    // Only spaces are stripped; tabs and other white space stay.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

QString comparableName(const QString& text) {
    return upperName(text.trimmed());
}

QString numberText(const QVariant& number, int width) {
    // Rounded half away from zero: 2.5 at width 3 gives "  3"; a non-number gives 0.
    const double value = number.toDouble();
    return QString::number(static_cast<long long>(std::llround(value)))
        .rightJustified(width, QLatin1Char(' '));
}

} // namespace tessarin::tables
