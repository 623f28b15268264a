#pragma once
// The per-user WIN.INI, "tessarin/WIN.INI" in the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config); its folder is created by the
// first write.
#include "utility/ini_filespec.h"
#include "utility/stavelor_export.h"

namespace tessarin::utility {

class STAVELOR_EXPORT WinIniFileSpec : public IniFileSpec {
public:
    WinIniFileSpec();

    // The value as the profile functions give it, without further trimming;
    // "" when missing.
    QString GetString(const QString& section, const QString& key) const override;

protected:
    QString profileFile(bool forWriting) const override;
};

} // namespace tessarin::utility

Q_DECLARE_METATYPE(tessarin::utility::WinIniFileSpec)
