#pragma once
// The settings the CAD link reads: "Kardune.INI" through the published INI
// object OINI ([System] "ACADVERSION" and "LoadMap", [ACAD] "Profil"), the
// program's own registry value "ACAD-Profil", and the CAD program's list of
// user profiles in the registry, whose default value names the active one.
#include "services/tessarin_app_services_export.h"
#include "utility/ini_setting.h"

#include <QString>
#include <QStringList>

namespace tessarin::cadlink {

// "AutoCAD.Application", or that followed by "." and [System] "ACADVERSION".
TESSARIN_APP_SERVICES_EXPORT QString cadProgId();
// [System] "LoadMap" begins with "0": the CAD program is neither attached nor started.
bool cadProgramSwitchedOff();
// "ACAD-Profil" from the registry, else [ACAD] "Profil", else "Kardune Tessarin".
TESSARIN_APP_SERVICES_EXPORT QString wantedProfileName();

// The CAD program's profiles (the subkeys of its Profiles key).
QStringList cadProfiles();
// Whether `name` is one of them (names of registry keys ignore case).
bool isCadProfile(const QString& name);
// Makes `name` the profile the CAD program starts with: the Profiles key's
// default value.
void markStartProfile(const QString& name);

// The support path the CAD program's start profile keeps in the registry
// (its "General" key, value "ACAD"); "" when there is none. What the CAD
// program would answer, without asking it.
TESSARIN_APP_SERVICES_EXPORT QString registrySupportPath();

// A setting of OINI; its default when OINI holds no INI object or the key is
// missing.
TESSARIN_APP_SERVICES_EXPORT QString iniValue(const utility::IniSetting<QString>& setting);

} // namespace tessarin::cadlink
