/*
 * Reads a setting's number either directly from a REG_DWORD or from the signed digits that a text
 * value begins with.
 */
#include "win/registry_number.h"

namespace tessarin::win {

bool isTextType(RegistryType type) {
    return type == RegistryType::String || type == RegistryType::ExpandString;
}

std::optional<int> numberIn(const RegistryValue& value) {
    if (value.type == RegistryType::DWord)
        return int(value.number);
    if (!isTextType(value.type))
        return std::nullopt;
    const QString trimmed = value.text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+')))
        ++end;
    while (end < trimmed.size() && trimmed[end] >= QLatin1Char('0') && trimmed[end] <= QLatin1Char('9'))
        ++end;
    bool ok = false;
    // Only the scanned prefix is converted: " -7x" gives "-7", while a lone sign or too many
    // digits leaves ok false.
    const int number = trimmed.left(end).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace tessarin::win
