/*
 * Reads and writes the two kinds of typed setting, text and 64-bit number, through the given INI
 * file object, one section and key each; an empty or missing entry reads as the declared default.
 */
#include "utility/ini_setting.h"

#include "utility/ini_filespec.h"

namespace tessarin::utility {

template <> QString IniSetting<QString>::value(const IniFileSpec& ini) const {
    const QString text = ini.GetString(section_, key_);
    return text.isEmpty() ? default_ : text;
}

template <> void IniSetting<QString>::setValue(IniFileSpec& ini, const QString& value) const {
    ini.WriteString(section_, key_, value);
}

template <> qint64 IniSetting<qint64>::value(const IniFileSpec& ini) const {
    // The text is read first only to tell an empty entry from a set one, so "Size=" gives the
    // default rather than what GetInt makes of it.
    return ini.GetString(section_, key_).isEmpty() ? default_ : ini.GetInt(section_, key_);
}

template <> void IniSetting<qint64>::setValue(IniFileSpec& ini, const qint64& value) const {
    ini.WriteInt(section_, key_, value);
}

} // namespace tessarin::utility
