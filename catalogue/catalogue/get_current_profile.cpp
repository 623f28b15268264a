/*
 * Decides the current profile from a stored name in an open profile table and falls back to the
 * standard profile with a notice saying why. GetCurrentProfile wraps this for callers that want
 * only the table base name: it opens and closes its own profile table and shows any notice as a
 * warning.
 */
#include "catalogue/get_current_profile.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/current_profile_setting.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/profile_name.h"
#include "gui/message_service.h"

using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

namespace {

const QString standardProfileName = QStringLiteral("Standard");
const QString standardProfileTable = QStringLiteral("DODIRID");

} // namespace

CurrentProfile currentProfile(MyServer& profiles) {
    const QString stored = storedCurrentProfileName();
    // Without a stored name the profile named like the standard table is
    // looked for, as the settings of older installations expect.
    const QString wanted = stored.isEmpty() ? standardProfileTable : stored;
    QString notice;
    if (locateProfile(profiles, wanted)) {
        // DATEI holds the base name, and the table file is that name plus ".DBF" in the program
        // folder.
        const QString table = profiles.FieldGet("DATEI").toString().trimmed();
        if (programFileExists(table + QStringLiteral(".DBF"))) {
            return {profiles.FieldGet("NAME").toString().trimmed(), table, QString()};
        }
        notice =
            QStringLiteral("Die Objektdatenbank (") + table +
            QStringLiteral(")\r\nist nicht vorhanden!\r\nIch verwende die Daten des Profils 'Standard'.");
    } else if (!stored.isEmpty() && !sameProfileName(standardProfileName, stored)) {
        notice = QStringLiteral("Ich habe das Profil ") + stored +
                 QStringLiteral(" nicht gefunden! Ich setze das Standardprofil");
    }
    // Leaves the table on the standard profile's record, or at end of file; the answer is fixed,
    // so the result is not needed.
    locateProfile(profiles, standardProfileName);
    return {standardProfileName, standardProfileTable, notice};
}

QString GetCurrentProfile() {
    dbObjProf profiles;
    const CurrentProfile current = currentProfile(profiles);
    profiles.Close();
    if (!current.notice.isEmpty()) {
        tessarin::gui::MessageService::instance().warning(QStringLiteral("Objektprofil"), current.notice);
    }
    return current.table;
}

} // namespace tessarin::catalogue
