#pragma once
// Getting hold of the CAD program: attaching to a running one or starting
// it with the user's profile and the program's folders on its support path
// (ACADSTART), and the checks and reads around it.
#include "services/tessarin_app_services_export.h"

#include <QString>

namespace tessarin::cadlink {

// Attaches to or starts the CAD program, sets the link state and OACAD,
// makes the profile active, extends the support path, hides the program and
// loads the CAD-side application. Without a CAD program, start-up goes on
// with the link in the state "no CAD program".
TESSARIN_APP_SERVICES_EXPORT void ACADSTART();
// Before a command that needs the CAD program: ACADSTART unless the link
// holds the CAD program that runs now. A CAD program the user started after
// the one the link held had ended is attached so, as one is started when
// none runs.
TESSARIN_APP_SERVICES_EXPORT void ensureCadProgram();
// TRUE when the CAD program's active profile afterwards is `profile`.
bool CHKACADPROFILE(const QString& profile);
// TRUE when nothing had to be added to the support path.
TESSARIN_APP_SERVICES_EXPORT bool CHKACADSUPPORTPATH(const QString& sysFolder,
                                                     const QString& applicationName);
// TRUE when a CAD program runs under the configured ProgID; changes nothing.
TESSARIN_APP_SERVICES_EXPORT bool CHKOLEOPEN();
// The CAD program's Map version text, "?" when it does not answer.
TESSARIN_APP_SERVICES_EXPORT QString GETMAPVERSION();

} // namespace tessarin::cadlink
