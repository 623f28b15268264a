#pragma once
// The base name of the current object profile's catalogue table: the profile
// named in the registry (or else in the INI file, or else "DODIRID") is looked
// up by its exact name in "OBJPROF.DBF"; "DODIRID" when none matches or the
// profile's table file is missing (with a warning box for the latter).
#include "catalogue/quarnel_export.h"

#include <QString>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::catalogue {

QUARNEL_EXPORT QString GetCurrentProfile();

// How the stored current-profile name resolves in an open profile table;
// GetCurrentProfile and the profile window both go by it.
struct CurrentProfileLookup {
    QString storedName; // "" when no name is stored
    QString table;      // DATEI of the profile found, "" when none was found
    bool tableExists = false;
    // A profile of the stored name with a table file: it is current.
    bool usable() const { return !table.isEmpty() && tableExists; }
};

// Leaves the table on the profile found (at end of file when none was).
QUARNEL_EXPORT CurrentProfileLookup lookUpCurrentProfile(harrowin::MyServer& profiles);

} // namespace tessarin::catalogue
