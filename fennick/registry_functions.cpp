/*
 * Reads and writes single registry values through RegistryStore. A failed query reads as 0 or as
 * an empty string. A DWORD reads as its number, and a string reads as the number it begins with.
 * Writing stores booleans and numbers as a DWORD and text-like values as a string; anything else
 * is refused.
 */
#include "fennick/registry_functions.h"

#include "win/registry_store.h"

using tessarin::win::RegistryStore;
using tessarin::win::RegistryType;
using tessarin::win::RegistryValue;

namespace {

// The number a text begins with, after leading blanks ("12 Monate" is 12);
// 0 when it begins with none or the number does not fit.
int leadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // One sign is taken before the digits, so " -7 Tage" gives -7. A sign with no digits leaves
    // "-", which toInt rejects, giving 0.
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+')))
        ++end;
    while (end < trimmed.size() && trimmed[end] >= QLatin1Char('0') && trimmed[end] <= QLatin1Char('9'))
        ++end;
    bool ok = false;
    // toInt fails on an empty prefix and on digits beyond the int range, such as "9999999999", so
    // both read as 0.
    const int number = trimmed.left(end).toInt(&ok);
    return ok ? number : 0;
}

bool isText(RegistryType type) {
    return type == RegistryType::String || type == RegistryType::ExpandString;
}

} // namespace

int RegistryReadInt(tessarin::win::RegistryRoot root, const QString& subKey, const QString& valueName) {
    RegistryValue value;
    if (RegistryStore().queryValue(root, subKey, valueName, value) != 0)
        return 0;
    if (value.type == RegistryType::DWord)
        return int(value.number);
    // Any other stored type, such as binary data, reads as 0.
    return isText(value.type) ? leadingNumber(value.text) : 0;
}

QString RegistryReadString(tessarin::win::RegistryRoot root, const QString& subKey,
                           const QString& valueName) {
    RegistryValue value;
    if (RegistryStore().queryValue(root, subKey, valueName, value) != 0 || !isText(value.type))
        return {};
    return value.text;
}

bool RegistryWrite(tessarin::win::RegistryRoot root, const QString& subKey, const QString& valueName,
                   const QVariant& value) {
    RegistryValue stored;
    const int type = value.metaType().id();
    // Text types are tested before the number branch because a QString such as "12" can also
    // convert to double and would otherwise be stored as a DWORD.
    if (type == QMetaType::Bool)
        stored = RegistryValue::dword(value.toBool() ? 1 : 0);
    else if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar)
        stored = RegistryValue::string(value.toString());
    else if (value.isValid() && value.canConvert<double>())
        // Any number; one with decimals is cut to its whole part.
        stored = RegistryValue::dword(std::uint32_t(std::int64_t(value.toDouble())));
    else
        return false;
    // An invalid or unsupported QVariant has already returned false without touching the registry.
    // Here success means the store answered 0.
    return RegistryStore().setValue(root, subKey, valueName, stored) == 0;
}
