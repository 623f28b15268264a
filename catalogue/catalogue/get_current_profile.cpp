#include "catalogue/get_current_profile.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/current_profile_setting.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/profile_name.h"
#include "gui/message_service.h"

using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

namespace {

const QString standardProfileTable = QStringLiteral("DODIRID");

} // namespace

CurrentProfileLookup lookUpCurrentProfile(MyServer& profiles) {
    CurrentProfileLookup lookup;
    lookup.storedName = storedCurrentProfileName();
    // Without a stored name the profile named like the standard table is
    // looked for, as the settings of older installations expect.
    const QString wanted = lookup.storedName.isEmpty() ? standardProfileTable : lookup.storedName;
    if (locateProfile(profiles, wanted)) {
        lookup.table = profiles.FieldGet("DATEI").toString().trimmed();
        lookup.tableExists = programFileExists(lookup.table + QStringLiteral(".DBF"));
    }
    return lookup;
}

QString GetCurrentProfile() {
    dbObjProf profiles;
    const tessarin::catalogue::CurrentProfileLookup lookup =
        tessarin::catalogue::lookUpCurrentProfile(profiles);
    profiles.Close();
    if (lookup.usable()) {
        return lookup.table;
    }
    if (!lookup.table.isEmpty()) {
        tessarin::gui::MessageService::instance().warning(
            QStringLiteral("Objektprofil"),
            QStringLiteral("Die Objektdatenbank (") + lookup.table +
                QStringLiteral(")\r\nist nicht vorhanden!\r\n") +
                QStringLiteral("Ich verwende die Daten des Profils 'Standard'."));
    }
    return standardProfileTable;
}

} // namespace tessarin::catalogue
