/*
 * Converts a default text according to the field's type letter, after trimming and upper-casing
 * the letter. N, D and L are parsed; any other type returns the text unchanged.
 */
#include "tables/default_value.h"

#include <QDate>
#include <QRegularExpression>

namespace tessarin::tables {

namespace {

// The number a text begins with, as xBase's VAL reads it; 0 when none.
double leadingNumber(const QString& text) {
    // Examples: "  -12.5kg" gives -12.5, ".5" gives 0.5, "5." gives 5, and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)))"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

} // namespace

QVariant defaultValueForType(const QString& type, const QString& text) {
    const QString kind = type.trimmed().toUpper();
    if (kind == QLatin1String("N")) {
        return leadingNumber(text);
    }
    if (kind == QLatin1String("D")) {
        const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
        // Single-digit days and months are accepted; unreadable text gives a null QDate rather
        // than an empty variant.
        return date.isValid() ? QVariant(date) : QVariant(QDate());
    }
    if (kind == QLatin1String("L")) {
        // Dots are removed first, so ".T." and "J" both give true, while "" gives false.
        const QString first = text.trimmed().remove(QLatin1Char('.')).left(1).toUpper();
        return first == QLatin1String("T") || first == QLatin1String("Y") || first == QLatin1String("J");
    }
    return text;
}

} // namespace tessarin::tables
