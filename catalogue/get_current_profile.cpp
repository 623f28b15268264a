/*
 * Takes the profile name from the registry, then from the INI object published as OINI, then the
 * standard table name. It locates that name in the profile table and answers the profile's table
 * base name when that file exists, and otherwise DODIRID; only a missing table file raises a
 * warning.
 */
#include "catalogue/get_current_profile.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/profile_name.h"
#include "fennick/named_globals.h"
#include "gui/message_service.h"
#include "registry/call_by_name.h"
#include "registry/class_hkcu.h"
#include "utility/ini_filespec.h"
#include "utility/win_ini_filespec.h"

namespace {

const QString standardTable = QStringLiteral("DODIRID");

QString registryProfileName() {
    Class_HKCU registry;
    QVariant result;
    tessarin::registry::callByName(
        &registry, QStringLiteral("GetString"),
        {QStringLiteral("Software\\Ostrel\\Tessarin2000"), QStringLiteral("Currentprofile")}, &result);
    return result.toString();
}

// INI [System] "Profil"; null when OINI holds no INI object (published by
// value, or as a pointer, of IniFileSpec or WinIniFileSpec).
QString iniProfileName() {
    const QVariant ini = GetGlobal(QStringLiteral("OINI"));
    const IniFileSpec* spec = nullptr;
    WinIniFileSpec winIni;
    IniFileSpec plainIni;
    // Three published forms are accepted: an IniFileSpec or a WinIniFileSpec value, copied into a
    // local so that spec can point at it, or an IniFileSpec pointer; any other type leaves spec
    // null.
    if (ini.metaType() == QMetaType::fromType<IniFileSpec>()) {
        plainIni = ini.value<IniFileSpec>();
        spec = &plainIni;
    } else if (ini.metaType() == QMetaType::fromType<WinIniFileSpec>()) {
        winIni = ini.value<WinIniFileSpec>();
        spec = &winIni;
    } else if (ini.metaType() == QMetaType::fromType<IniFileSpec*>()) {
        spec = ini.value<IniFileSpec*>();
    }
    if (!spec) {
        return QString();
    }
    const QString name = spec->GetString(QStringLiteral("System"), QStringLiteral("Profil"));
    // A null entry becomes an empty non-null string, which tells the caller that an INI object was
    // found.
    return name.isNull() ? QStringLiteral("") : name;
}

} // namespace

QString GetCurrentProfile() {
    dbObjProf profiles;

    QString name = registryProfileName();
    if (name.isEmpty()) {
        const QString fromIni = iniProfileName();
        // A null result means there is no INI object, and the standard table is used; an empty INI
        // entry passes on to the check below, which also gives DODIRID.
        name = fromIni.isNull() ? standardTable : fromIni;
    }
    if (name.isEmpty()) {
        name = standardTable;
    }

    // The answer starts as the standard table, so a name that is not found silently leaves
    // DODIRID.
    QString answer = standardTable;
    if (tessarin::catalogue::locateProfile(profiles, name)) {
        const QString table = profiles.FieldGet("DATEI").toString().trimmed();
        if (tessarin::catalogue::programFileExists(table + QStringLiteral(".DBF"))) {
            answer = table;
        } else {
            tessarin::gui::MessageService::instance().warning(
                QStringLiteral("Objektprofil"),
                QStringLiteral("Die Objektdatenbank (") + table +
                    QStringLiteral(")\r\nist nicht vorhanden!\r\n") +
                    QStringLiteral("Ich verwende die Daten des Profils 'Standard'."));
        }
    }
    profiles.Close();
    return answer;
}
