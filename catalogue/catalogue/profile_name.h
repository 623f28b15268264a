#pragma once
// Finding an object profile by its display name. Names match exactly
// (case-sensitive, trailing blanks of the field ignored): "Plan" does not
// find "Planung 2000", nor "Standard" the profile "Standard 2".
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

QUARNEL_EXPORT bool sameProfileName(const QString& stored, const QString& wanted);
// Moves the profile table onto the first record, in file order, whose NAME
// is `wanted`; at end of file when there is none.
QUARNEL_EXPORT bool locateProfile(harrowin::MyServer& profiles, const QString& wanted);

} // namespace tessarin::catalogue
