#pragma once
// The base name of the current object profile's catalogue table: the profile
// named in the registry (or else in the INI file, or else "DODIRID") is looked
// up by its exact name in "OBJPROF.DBF"; "DODIRID" when none matches or the
// profile's table file is missing (with a warning box for the latter).
#include "catalogue/quarnel_export.h"

#include <QString>

QUARNEL_EXPORT QString GetCurrentProfile();
