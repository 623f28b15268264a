/*
 * Checks texts against what the dBASE tables can hold. Each text is NFC-composed, then tested
 * first for a character without a Windows-1252 byte and then against its field width, with
 * trailing blanks not counted. unstorableTextRefusal walks the list in order and returns the first
 * refusal, or an empty string when every text fits.
 */
#include "harrowin/table_text.h"

#include "core/cp1252.h"

#include <algorithm>

namespace tessarin::harrowin {

namespace {

// The character check runs before the length check, so a text that fails both is refused for its
// character.
QString refusalOf(const NamedText& named) {
    const std::string character = firstCharacterNotInCp1252(composedText(named.text).toStdString());
    if (!character.empty()) {
        return QString::fromStdString(notInCp1252Message(named.subject.toStdString(), character));
    }
    return overlongTextRefusal(named);
}

} // namespace

qsizetype storedLength(const QString& composed) {
    qsizetype length = composed.size();
    // Trailing spaces are not counted: "ab  " has a stored length of 2 and fits a field of width
    // 2.
    while (length > 0 && composed.at(length - 1) == QLatin1Char(' ')) {
        --length;
    }
    return length;
}

QString composedText(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

int textWidth(const FieldList& structure, const QString& fieldName) {
    const auto field =
        std::find_if(structure.begin(), structure.end(), [&fieldName](const FieldDescriptor& f) {
            return f.name.compare(fieldName, Qt::CaseInsensitive) == 0;
        });
    // The name is matched without regard to case; a missing field or one of a type other than C
    // gives 0, which means no limit.
    return field != structure.end() && field->type.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0
               ? field->length
               : 0;
}

QString overlongTextRefusal(const NamedText& named) {
    // A text the tables can store has one Windows-1252 byte, and one UTF-16
    // unit, per character once composed.
    const qsizetype length = storedLength(composedText(named.text));
    // A width of 0 or less never refuses, whatever the length.
    if (named.width <= 0 || length <= named.width) {
        return QString();
    }
    return QString::fromStdString(
        overlongTextMessage(named.subject.toStdString(), std::size_t(length), std::size_t(named.width)));
}

QString unstorableTextRefusal(const QList<NamedText>& texts) {
    for (const NamedText& named : texts) {
        if (const QString refusal = refusalOf(named); !refusal.isEmpty()) {
            return refusal;
        }
    }
    return QString();
}

} // namespace tessarin::harrowin
