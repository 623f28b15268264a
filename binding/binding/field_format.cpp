/*
 * Converts between a field's stored value and the text a control shows or takes, with the case
 * chosen by the field's type letter. displayText formats a value for showing, and parseText turns
 * typed text back into a value or refuses it with nullopt. templateDecimals lets an edit template
 * override a numeric field's own decimals. Dates go through the program's date setting in both
 * directions, and parsing also accepts a short day.month.year form.
 */
#include "binding/field_format.h"

#include "win/date_format.h"

#include <QDate>
#include <QRegularExpression>

namespace tessarin::binding {

// Counts the run of '9' characters right after the first '.', stopping at any other character:
// "999.99" gives 2, "999." gives 0 and "99.9X9" gives 1.
int templateDecimals(const QString& editTemplate) {
    const qsizetype point = editTemplate.indexOf(QLatin1Char('.'));
    if (point < 0) {
        return -1;
    }
    int decimals = 0;
    for (qsizetype i = point + 1; i < editTemplate.size() && editTemplate.at(i) == QLatin1Char('9'); ++i) {
        ++decimals;
    }
    return decimals;
}

QString displayText(const QVariant& value, const QString& type, int decimals, const QString& editTemplate) {
    const QString kind = type.toUpper();
    if (!value.isValid() || value.isNull()) {
        return QString();
    }
    if (kind == QLatin1String("N") || kind == QLatin1String("F")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that cannot be read as a number shows as its own text, trimmed.
        if (!ok) {
            return value.toString().trimmed();
        }
        // A template with a decimal point wins over the field's decimals, so 3.14159 with "999.99"
        // shows "3.14". Without a template, negative decimals count as 0.
        const int fromTemplate = templateDecimals(editTemplate);
        return QString::number(number, 'f', fromTemplate >= 0 ? fromTemplate : qMax(decimals, 0));
    }
    if (kind == QLatin1String("D")) {
        return tessarin::win::dateText(value.toDate());
    }
    if (kind == QLatin1String("L")) {
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    }
    QString text = value.toString();
    // Only character fields lose their trailing blanks, so "ab  " stays "ab  " for an "M" field.
    if (kind == QLatin1String("C")) {
        while (text.endsWith(QLatin1Char(' '))) {
            text.chop(1);
        }
    }
    return text;
}

std::optional<QVariant> parseText(const QString& text, const QString& type) {
    const QString kind = type.toUpper();
    const QString trimmed = text.trimmed();
    if (kind == QLatin1String("N") || kind == QLatin1String("F")) {
        if (trimmed.isEmpty()) {
            return QVariant();
        }
        // Both the program's decimal point and the German comma are taken.
        QString number = trimmed;
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        // A second point still fails the conversion, so "1.2.3" is refused rather than read in
        // part.
        const double value = number.toDouble(&ok);
        if (!ok) {
            return std::nullopt;
        }
        return value;
    }
    if (kind == QLatin1String("D")) {
        if (trimmed.isEmpty() || trimmed == QLatin1String("..") || trimmed == QLatin1String("  .  .    ")) {
            return QVariant(QDate());
        }
        // A date as the program writes it, or typed in the short German way.
        const QDate written = QDate::fromString(trimmed, tessarin::win::dateFormat());
        if (written.isValid()) {
            return written;
        }
        static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
        const QRegularExpressionMatch match = german.match(trimmed);
        if (!match.hasMatch()) {
            return std::nullopt;
        }
        // A two-digit year lands between 1950 and 2049: "4.3.26" first gives 1926, which is below
        // 1950 and so becomes 2026, while "4.3.99" stays 1999.
        int year = match.captured(3).toInt();
        if (match.captured(3).size() == 2) {
            year += 1900;
            if (year < 1950) {
                year += 100;
            }
        }
        // QDate takes year, month and day in that order. A day that does not exist, such as
        // 31.02., leaves the date invalid, and the text is refused.
        const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
        if (!date.isValid()) {
            return std::nullopt;
        }
        return date;
    }
    if (kind == QLatin1String("L")) {
        // Empty text reads as false, and any word outside the listed letters and dotted forms is
        // refused.
        const QString upper = trimmed.toUpper();
        if (upper.isEmpty() || upper == QLatin1String("F") || upper == QLatin1String("N") ||
            upper == QLatin1String(".F.")) {
            return false;
        }
        if (upper == QLatin1String("T") || upper == QLatin1String("J") || upper == QLatin1String("Y") ||
            upper == QLatin1String(".T.")) {
            return true;
        }
        return std::nullopt;
    }
    // Other types take the text as typed, without trimming.
    return text;
}

} // namespace tessarin::binding
