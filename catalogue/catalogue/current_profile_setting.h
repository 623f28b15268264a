#pragma once
// Where the name of the current object profile is kept: the registry value
// "CurrentProfile" of the current user and "Kardune.INI" [System] "Profil",
// always written together. Reading prefers the registry and falls back to
// the INI file, so every reader (GetCurrentProfile, the profile window)
// sees the same profile.
#include "catalogue/quarnel_export.h"
#include "registry/registry_setting.h"
#include "utility/ini_setting.h"

#include <QString>

namespace tessarin::catalogue {

inline const registry::RegistrySetting<QString> kCurrentProfile{
    QStringLiteral("Software\\Ostrel\\Tessarin2000"), QStringLiteral("CurrentProfile"), {}};
inline const utility::IniSetting<QString> kIniCurrentProfile{
    QStringLiteral("System"), QStringLiteral("Profil"), {}};

// The stored name without trailing blanks; "" when neither place names one.
QUARNEL_EXPORT QString storedCurrentProfileName();
// Writes `name` to both places. The INI file is the shared INI object
// (OINI) when one is published, else "Kardune.INI" in the program folder.
QUARNEL_EXPORT void storeCurrentProfileName(const QString& name);

} // namespace tessarin::catalogue
