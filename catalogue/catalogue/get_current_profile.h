#pragma once
// The current object profile, as every reader takes it: the profile named in
// the registry (or else in the INI file, or else the profile named
// "DODIRID", as older installations expect) is looked up by its exact name in
// "OBJPROF.DBF"; the standard profile when none is found or the profile's
// table file is missing, with a word saying so when a stored name was not
// found or its table is missing.
#include "catalogue/quarnel_export.h"

#include <QString>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::catalogue {

struct CurrentProfile {
    QString name;   // as the profile table holds it
    QString table;  // the base name of its catalogue table
    QString notice; // why the stored profile is not the one in use; "" when it is
};

// The current profile in an open profile table, which is left on its record
// (at end of file when the standard profile has none). The profile window's
// "Aktuelles Profil" and GetCurrentProfile both go by it.
QUARNEL_EXPORT CurrentProfile currentProfile(harrowin::MyServer& profiles);

// The base name of the current profile's catalogue table; a warning box
// gives the notice when there is one.
QUARNEL_EXPORT QString GetCurrentProfile();

} // namespace tessarin::catalogue
