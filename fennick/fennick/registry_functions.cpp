/*
 * Reads and writes single registry values in one call each, using a fresh RegistryStore per call.
 * Every failure turns into 0, "" or false.
 */
#include "fennick/registry_functions.h"

#include "win/registry_number.h"
#include "win/registry_store.h"

namespace tessarin::fennick {

using tessarin::win::RegistryStore;
using tessarin::win::RegistryValue;

int RegistryReadInt(tessarin::win::RegistryRoot root, const QString& subKey, const QString& valueName) {
    RegistryValue value;
    if (RegistryStore().queryValue(root, subKey, valueName, value) != 0)
        return 0;
    // An empty result from numberIn reads as 0, the same as a missing value.
    return tessarin::win::numberIn(value).value_or(0);
}

QString RegistryReadString(tessarin::win::RegistryRoot root, const QString& subKey,
                           const QString& valueName) {
    RegistryValue value;
    if (RegistryStore().queryValue(root, subKey, valueName, value) != 0 ||
        !tessarin::win::isTextType(value.type))
        return {};
    return value.text;
}

bool RegistryWrite(tessarin::win::RegistryRoot root, const QString& subKey, const QString& valueName,
                   const QVariant& value) {
    RegistryValue stored;
    const int type = value.metaType().id();
    // Types are tested in this order because a bool or a digit string would also convert to
    // double: true is stored as 1 and "12" as text. A number of -2.7 becomes -2, stored as the
    // 32-bit pattern 4294967294.
    if (type == QMetaType::Bool)
        stored = RegistryValue::dword(value.toBool() ? 1 : 0);
    else if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar)
        stored = RegistryValue::string(value.toString());
    else if (value.isValid() && value.canConvert<double>())
        // Any number; one with decimals is cut to its whole part.
        stored = RegistryValue::dword(std::uint32_t(std::int64_t(value.toDouble())));
    else
        return false;
    return RegistryStore().setValue(root, subKey, valueName, stored) == 0;
}

} // namespace tessarin::fennick
