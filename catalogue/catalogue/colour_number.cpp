/*
 * Turns a stored colour into an int. Numeric variants are truncated toward zero; text is trimmed
 * and its leading digits are read until a non-digit appears or the value passes 100000.
 */
#include "catalogue/colour_number.h"

namespace tessarin::catalogue {

int colourNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong) {
        return static_cast<int>(value.toDouble());
    }
    const QString text = value.toString().trimmed();
    int number = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || number > 100000) {
            break;
        }
        number = number * 10 + c.digitValue();
    }
    return number;
}

} // namespace tessarin::catalogue
