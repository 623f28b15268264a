/*
 * Turns texts a DDE client sends into dBASE field definitions and field values. attributeField
 * checks a four-part definition and fixes lengths per type; attributeValue converts a text for a
 * field that definition produced.
 */
#include "dde/attribute_field.h"

#include "tables/text_rules.h"

#include <QDate>
#include <QRegularExpression>

using tessarin::harrowin::FieldDescriptor;

namespace tessarin::dde {

namespace {

// Trims before parsing: " 12 " gives 12, while "12.5" and "" give nothing.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

std::optional<FieldDescriptor> attributeField(const QStringList& parts) {
    if (parts.size() != 4)
        return std::nullopt;
    // A letter followed by at most nine letters, digits or "_", so 1 to 10 characters.
    static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,9}$"));
    const QString name = parts.at(0).trimmed();
    const QString type = tables::upperName(parts.at(1).trimmed());
    const std::optional<int> length = wholeNumber(parts.at(2));
    const std::optional<int> decimals = wholeNumber(parts.at(3));
    if (!fieldName.match(name).hasMatch() || !length || !decimals)
        return std::nullopt;
    FieldDescriptor field{tables::upperName(name), type, *length, *decimals};
    if (type == QLatin1String("C"))
        return field.length >= 1 && field.length <= 254 && field.decimals == 0 ? std::optional(field)
                                                                               : std::nullopt;
    if (type == QLatin1String("N")) {
        // Decimals must leave room for the point and one digit: length 8 allows up to 6, and
        // negative decimals are refused.
        const bool saneDecimals =
            field.decimals == 0 || (field.decimals > 0 && field.decimals <= field.length - 2);
        return field.length >= 1 && field.length <= 20 && saneDecimals ? std::optional(field) : std::nullopt;
    }
    // D, L and M ignore the length sent: {"DATUM","D","99","0"} comes back with length 8.
    const int fixedLength = type == QLatin1String("D") ? 8 : type == QLatin1String("L") ? 1 : 10;
    if (type != QLatin1String("D") && type != QLatin1String("L") && type != QLatin1String("M"))
        return std::nullopt;
    if (field.decimals != 0)
        return std::nullopt;
    field.length = fixedLength;
    return field;
}

std::optional<QVariant> attributeValue(const FieldDescriptor& field, const QString& text) {
    const QString value = text.trimmed();
    // C and M keep the untrimmed text, so its blanks survive; other types trim it, and blank
    // becomes a null QVariant.
    if (field.type == QLatin1String("C") || field.type == QLatin1String("M"))
        return QVariant(text);
    if (value.isEmpty())
        return QVariant();
    if (field.type == QLatin1String("N")) {
        bool ok = false;
        // A comma counts as the decimal point: "3,25" gives 3.25.
        const double number = QString(value).replace(u',', u'.').toDouble(&ok);
        return ok ? std::optional<QVariant>(number) : std::nullopt;
    }
    if (field.type == QLatin1String("D")) {
        // Formats are tried in order and the first valid one wins; a day or month without a
        // leading zero only matches the second.
        for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyyMMdd"}) {
            const QDate date = QDate::fromString(value, QLatin1String(format));
            if (date.isValid())
                return QVariant(date);
        }
        return std::nullopt;
    }
    // Only L fields reach this point; "N" is read as false here, so J/N and Y/N both work.
    const QString flag = tables::upperName(value);
    if (flag == QLatin1String("T") || flag == QLatin1String(".T.") || flag == QLatin1String("Y") ||
        flag == QLatin1String("J") || flag == QLatin1String("1"))
        return QVariant(true);
    if (flag == QLatin1String("F") || flag == QLatin1String(".F.") || flag == QLatin1String("N") ||
        flag == QLatin1String("0"))
        return QVariant(false);
    return std::nullopt;
}

} // namespace tessarin::dde
