/*
 * Defines the text and number forms of a registry setting. value() and setValue() go through two
 * local helpers, each using a fresh registry store for every call. read() and write() pass key and
 * name on to a registry object's GetString, WriteString, GetInt or WriteInt, so that object's
 * rules and status apply.
 */
#include "registry/registry_setting.h"

#include "registry/class_registry.h"
#include "win/registry_number.h"
#include "win/registry_store.h"

#include <optional>

namespace tessarin::registry {

namespace {

using win::RegistryValue;

// Any nonzero status from the store, such as a missing key or value, reads as no value, so the
// callers fall back to the default.
std::optional<RegistryValue> stored(win::RegistryRoot root, const QString& key, const QString& name) {
    RegistryValue value;
    if (win::RegistryStore().queryValue(root, key, name, value) != 0)
        return std::nullopt;
    return value;
}

bool store(win::RegistryRoot root, const QString& key, const QString& name, const RegistryValue& value) {
    return win::RegistryStore().setValue(root, key, name, value) == 0;
}

} // namespace

template <> QString RegistrySetting<QString>::value() const {
    const std::optional<RegistryValue> value = stored(root_, key_, name_);
    // A stored value of a non-text type, such as a DWORD, also gives the default.
    return value && win::isTextType(value->type) ? value->text : default_;
}

template <> bool RegistrySetting<QString>::setValue(const QString& value) const {
    return store(root_, key_, name_, RegistryValue::string(value));
}

template <> QString RegistrySetting<QString>::read(_Class_Registry& registry) const {
    return registry.GetString(key_, name_);
}

template <> int RegistrySetting<QString>::write(_Class_Registry& registry, const QString& value) const {
    return registry.WriteString(key_, name_, value);
}

template <> int RegistrySetting<int>::value() const {
    const std::optional<RegistryValue> value = stored(root_, key_, name_);
    return value ? win::numberIn(*value).value_or(default_) : default_;
}

template <> bool RegistrySetting<int>::setValue(const int& value) const {
    // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF.
    return store(root_, key_, name_, RegistryValue::dword(std::uint32_t(value)));
}

template <> int RegistrySetting<int>::read(_Class_Registry& registry) const {
    return registry.GetInt(key_, name_);
}

template <> int RegistrySetting<int>::write(_Class_Registry& registry, const int& value) const {
    return registry.WriteInt(key_, name_, value);
}

} // namespace tessarin::registry
