#pragma once
// One setting the program keeps in an INI file, declared once with its
// section, key, type and default, and read and written only through the
// declaration. Which file is the reader's to say (the published INI object,
// the program folder's "Kardune.INI", a project's own INI file), so every
// access names the file object.
#include "utility/stavelor_export.h"

#include <QString>

#include <utility>

namespace tessarin::utility {

class IniFileSpec;

template <class T> class IniSetting {
public:
    IniSetting(QString section, QString key, T defaultValue)
        : section_(std::move(section)), key_(std::move(key)), default_(std::move(defaultValue)) {}

    const QString& section() const { return section_; }
    const QString& key() const { return key_; }
    const T& defaultValue() const { return default_; }

    // As the file object reads it; the default when the key is missing or
    // empty. A number is the value's leading digits (0 when it has none).
    T value(const IniFileSpec& ini) const;
    // Creates the file, the section and the key as needed; a refused write
    // changes nothing.
    void setValue(IniFileSpec& ini, const T& value) const;

private:
    QString section_;
    QString key_;
    T default_;
};

// The types an INI setting can have.
template <> STAVELOR_EXPORT QString IniSetting<QString>::value(const IniFileSpec& ini) const;
template <> STAVELOR_EXPORT void IniSetting<QString>::setValue(IniFileSpec& ini, const QString& value) const;
template <> STAVELOR_EXPORT qint64 IniSetting<qint64>::value(const IniFileSpec& ini) const;
template <> STAVELOR_EXPORT void IniSetting<qint64>::setValue(IniFileSpec& ini, const qint64& value) const;

} // namespace tessarin::utility
