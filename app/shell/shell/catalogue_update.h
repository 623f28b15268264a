#pragma once
// After a program update the master catalogue "VKRX.DBF" may be newer than
// the profiles' copies. The marker "UPDATE.INI" in the program folder asks
// for the update: every profile's table gains the master's new fields and
// designations and takes its changed ones, while records the user edited
// (USERMOD) keep the user's values.
#include "shell/tessarin_app_shell_export.h"

#include <QStringList>

namespace tessarin::shell {

// When "UPDATE.INI" is there: runs the update, deletes the marker and asks
// the next reorganisation check to drop the index files.
TESSARIN_APP_SHELL_EXPORT void CHKUPDATEOBJEKTDBS();

// Brings every profile's table up to the master; the display names of the
// profiles whose table could not be renewed are answered (and shown).
TESSARIN_APP_SHELL_EXPORT QStringList UPDATEOBJEKTDBS();

} // namespace tessarin::shell
