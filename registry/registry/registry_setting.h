#pragma once
// One setting the program keeps in the registry, declared once with where it
// lives (root, key, value name), its type and its default, and read and
// written only through the declaration. The value name may hold "%1", filled
// in by named() for families of values under one key (one per page, one per
// place in a list).
//
// Two ways lead to the value, as the program has always had them:
// value()/setValue() go straight to the registry store and give the default
// when the value is missing or holds nothing of the type; read()/write() go
// through a registry object, with its rules (texts of REG_SZ without trailing
// blanks, numbers of REG_DWORD only, "" or 0 when missing, the status of the
// call kept in the object's LastError), for the code that owns one.
#include "registry/selvane_export.h"
#include "win/registry_types.h"

#include <QString>

#include <utility>

namespace tessarin::registry {

class _Class_Registry;

template <class T> class RegistrySetting {
public:
    RegistrySetting(QString key, QString name, T defaultValue, win::RegistryRoot root = win::RootCurrentUser)
        : root_(root), key_(std::move(key)), name_(std::move(name)), default_(std::move(defaultValue)) {}

    win::RegistryRoot root() const { return root_; }
    const QString& key() const { return key_; }
    const QString& name() const { return name_; }
    const T& defaultValue() const { return default_; }

    // The same setting with "%1" of its value name replaced by `part`.
    RegistrySetting named(const QString& part) const {
        return RegistrySetting(key_, name_.arg(part), default_, root_);
    }

    // A text is read from REG_SZ and REG_EXPAND_SZ (unexpanded) as stored; a
    // number from REG_DWORD, or from the number a text begins with (after
    // blanks, with an optional sign).
    T value() const;
    // A text is stored as REG_SZ, a number as REG_DWORD; the key
    // is created when missing. False when the registry refused.
    bool setValue(const T& value) const;

    T read(_Class_Registry& registry) const;
    // The Win32 status, also kept in the object's LastError.
    int write(_Class_Registry& registry, const T& value) const;

private:
    win::RegistryRoot root_;
    QString key_;
    QString name_;
    T default_;
};

// The types a registry setting can have.
template <> SELVANE_EXPORT QString RegistrySetting<QString>::value() const;
template <> SELVANE_EXPORT bool RegistrySetting<QString>::setValue(const QString& value) const;
template <> SELVANE_EXPORT QString RegistrySetting<QString>::read(_Class_Registry& registry) const;
template <>
SELVANE_EXPORT int RegistrySetting<QString>::write(_Class_Registry& registry, const QString& value) const;
template <> SELVANE_EXPORT int RegistrySetting<int>::value() const;
template <> SELVANE_EXPORT bool RegistrySetting<int>::setValue(const int& value) const;
template <> SELVANE_EXPORT int RegistrySetting<int>::read(_Class_Registry& registry) const;
template <> SELVANE_EXPORT int RegistrySetting<int>::write(_Class_Registry& registry, const int& value) const;

} // namespace tessarin::registry
