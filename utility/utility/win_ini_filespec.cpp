/*
 * Points an INI file object at the per-user WIN.INI and reads its keys through the profile
 * functions.
 */
#include "utility/win_ini_filespec.h"

#include "win/profile.h"

#include <QDir>

namespace tessarin::utility {

WinIniFileSpec::WinIniFileSpec() : IniFileSpec(AtPath{}, tessarin::win::winIniPath()) {}

QString WinIniFileSpec::profileFile(bool forWriting) const {
    const QString path = tessarin::win::winIniPath();
    // Only a write creates the file's folder; a read leaves the disk as it is.
    if (forWriting)
        QDir().mkpath(FileSpec(path).Path());
    return path;
}

QString WinIniFileSpec::GetString(const QString& section, const QString& key) const {
    // The empty default makes a missing key read as "".
    return tessarin::win::getPrivateProfileString(section, key, QString(), 1024, profileFile(false));
}

} // namespace tessarin::utility
