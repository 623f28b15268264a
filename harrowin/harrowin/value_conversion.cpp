/*
 * Converts between the engine's xbase values and Qt variants, and normalises a variant to what a
 * field of a given type will hold. toVariant and toValue map nil, text, number, date and logical
 * in each direction. normalizeForField returns the stored form, or nullopt for a value the field
 * cannot take. toValueOfNormalized then skips composing the text a second time. Field descriptions
 * are mapped both ways, and driverName gives the engine's driver name.
 */
#include "harrowin/value_conversion.h"

#include "core/cp1252.h"
#include "harrowin/table_text.h"

#include <QDateTime>

#include <cmath>

namespace tessarin::harrowin {

// Dates pass through their Julian day number; an empty XDate and an invalid QDate map to each
// other.
QDate toQDate(const XDate& date) {
    return date.isEmpty() ? QDate() : QDate::fromJulianDay(date.julianDay());
}

XDate toXDate(const QDate& date) {
    return date.isValid() ? XDate::fromJulianDay(date.toJulianDay()) : XDate();
}

namespace {

// Only these metatypes count as numbers; Bool, QChar and a string of digits do not.
bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray ||
           value.typeId() == QMetaType::QChar;
}

} // namespace

QVariant toVariant(const xbase::Value& value) {
    switch (value.type()) {
    case xbase::ValueType::Nil:
        return QVariant();
    case xbase::ValueType::Text:
        return QString::fromStdString(value.text());
    case xbase::ValueType::Number:
        return value.number();
    case xbase::ValueType::Date:
        return QVariant(toQDate(value.date()));
    case xbase::ValueType::Logical:
        return value.logical();
    }
    // Reached only for a type value outside the cases listed above.
    return QVariant();
}

QString textFromCp1252(std::string_view bytes) {
    // Windows-1252 is Latin-1 but for 0x80-0x9F: the common text is made in
    // one pass, and only those few bytes looked up.
    QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80 && c <= 0x9F) {
            // After fromLatin1 each such code point still equals its byte, so char(c) recovers the
            // byte for the single-byte Windows-1252 lookup.
            const char byte = char(c);
            text[i] = QString::fromStdString(fromCp1252(std::string_view(&byte, 1))).at(0);
        }
    }
    return text;
}

namespace {

// The order matters. Numbers are caught before the switch and become a double. Bool, QDate and
// QDateTime are tested before the text fallback, and a QDateTime keeps only its date.
xbase::Value convertToValue(const QVariant& value, bool compose) {
    if (!value.isValid()) {
        return xbase::Value();
    }
    if (isNumeric(value)) {
        return xbase::Value(value.toDouble());
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return xbase::Value(value.toBool());
    case QMetaType::QDate:
        return xbase::Value(toXDate(value.toDate()));
    case QMetaType::QDateTime:
        return xbase::Value(toXDate(value.toDateTime().date()));
    default:
        // A valid but null variant, such as a null QString, becomes nil rather than an empty text.
        if (value.isNull()) {
            return xbase::Value();
        }
        return xbase::Value((compose ? composedText(value.toString()) : value.toString()).toStdString());
    }
}

// A text filled up with blanks to the field's width. A longer text loses
// only blanks at its end; what stays longer is left for the field's check to
// refuse: nothing is cut to fit.
QString paddedToWidth(QString text, int width) {
    // Only trailing blanks beyond the width are dropped: "ab   " at width 3 loses two blanks and
    // stays "ab ". "abcd" at width 3 keeps all four characters, because leftJustified does not
    // truncate by default.
    while (text.size() > width && text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text.leftJustified(width, QLatin1Char(' '));
}

} // namespace

xbase::Value toValue(const QVariant& value) {
    return convertToValue(value, true);
}

xbase::Value toValueOfNormalized(const QVariant& normalized) {
    return convertToValue(normalized, false);
}

namespace {

std::optional<QVariant> normalizeNumber(const xbase::FieldInfo& field, const QVariant& value) {
    if (!value.isValid()) {
        // An invalid value is stored in a numeric field as 0.
        return QVariant(0.0);
    }
    if (!isNumeric(value)) {
        return std::nullopt;
    }
    // The value is rounded to the field's decimals: 3.14159 with 2 decimals gives
    // round(314.159)/100 = 3.14. Its text "3.14" (4 characters) must fit the length, so 12345 in
    // an N 4 field (text "12345", 5 characters) is refused.
    const double scale = std::pow(10.0, field.decimals);
    const double rounded = std::round(value.toDouble() * scale) / scale;
    if (!std::isfinite(rounded) ||
        QString::number(rounded, 'f', field.decimals).size() > qMax(field.length, 1)) {
        return std::nullopt; // would be stored as asterisks and read back as 0
    }
    // -0.0 compares equal to 0.0, so a tiny negative such as -0.001 at 2 decimals comes back as a
    // plain 0.0.
    return QVariant(rounded == 0.0 ? 0.0 : rounded);
}

} // namespace

std::optional<QVariant> normalizeForField(const xbase::FieldInfo& field, const QVariant& value) {
    switch (field.type) {
    case 'N':
    case 'F':
        return normalizeNumber(field, value);
    case 'D':
        // A blank date field is represented by a null QDate.
        if (!value.isValid()) {
            return QVariant(QDate());
        }
        if (value.typeId() == QMetaType::QDate) {
            return QVariant(value.toDate());
        }
        if (value.typeId() == QMetaType::QDateTime) {
            return QVariant(value.toDateTime().date());
        }
        return std::nullopt;
    case 'L':
        if (!value.isValid()) {
            return QVariant(false);
        }
        if (value.typeId() == QMetaType::Bool) {
            return value;
        }
        return std::nullopt;
    case 'M':
        if (!value.isValid()) {
            return QVariant(QString());
        }
        if (isText(value)) {
            return QVariant(composedText(value.toString()));
        }
        return std::nullopt;
    // Any other type code is handled as a character field. Text is composed, a number becomes its
    // text, and an invalid value becomes an empty text; the result is padded to the field length.
    // A bool or a date is refused.
    default: {
        QString text;
        if (isText(value)) {
            text = composedText(value.toString());
        } else if (isNumeric(value)) {
            // QString::number(double) uses the 'g' format with 6 significant digits, so 1234567.0
            // gives "1.23457e+06".
            text = QString::number(value.toDouble());
        } else if (value.isValid()) {
            return std::nullopt;
        }
        return QVariant(paddedToWidth(text, field.length));
    }
    }
}

FieldDescriptor toDescriptor(const xbase::FieldInfo& field) {
    return FieldDescriptor{QString::fromStdString(field.name), QString(QLatin1Char(field.type)), field.length,
                           field.decimals};
}

xbase::FieldInfo toFieldInfo(const FieldDescriptor& field) {
    xbase::FieldInfo info;
    info.name = field.name.trimmed().toUpper().toStdString();
    // An empty type becomes 'C', and only the first character of the type is used, upper-cased;
    // the name is trimmed and upper-cased.
    info.type = field.type.isEmpty() ? 'C' : field.type.at(0).toUpper().toLatin1();
    info.length = field.length;
    info.decimals = field.decimals;
    return info;
}

xbase::Structure toStructure(const FieldList& fields) {
    xbase::Structure structure;
    for (const FieldDescriptor& field : fields) {
        structure.push_back(toFieldInfo(field));
    }
    return structure;
}

std::string driverName(const QString& driver) {
    return driver.isEmpty() ? std::string("DBFNTX") : driver.toUpper().toStdString();
}

} // namespace tessarin::harrowin
