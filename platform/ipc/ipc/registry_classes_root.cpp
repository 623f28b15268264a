/*
 * Reads a key's default value from the classes root of the wrapped store, answering nothing when
 * the query fails or the value is not text.
 */
#include "registry_classes_root.h"

#include "win/win_status.h"

namespace tessarin::ipc {

std::optional<QString> RegistryClassesRoot::defaultValue(const QString& keyPath) const {
    win::RegistryValue value;
    if (store_.queryValue(win::RootClassesRoot, keyPath, QString(), value) != win::StatusSuccess)
        return std::nullopt;
    if (value.type != win::RegistryType::String && value.type != win::RegistryType::ExpandString)
        return std::nullopt;
    return value.text;
}

} // namespace tessarin::ipc
