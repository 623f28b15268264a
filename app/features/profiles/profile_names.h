#pragma once
// How the profile window compares profile names when it tests whether a name
// is free or is the standard profile's: whole names, blanks on both sides
// removed, without regard to case ("Plan" is free beside "Planung"; only
// "Standard" itself is the standard profile).
#include "features/tessarin_app_features_export.h"

#include <QString>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::profiles {

inline const QString StandardProfileName = QStringLiteral("Standard");

bool sameNameIgnoringCase(const QString& left, const QString& right);
TESSARIN_APP_FEATURES_EXPORT bool isStandardProfile(const QString& name);
// Whether a profile other than the record `exceptRecno` (0: none) has the
// name; an empty name counts as taken. The table stays where it was.
TESSARIN_APP_FEATURES_EXPORT bool profileNameTaken(harrowin::MyServer& profiles, const QString& name,
                                                   long exceptRecno = 0);

} // namespace tessarin::profiles
