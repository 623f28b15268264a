#pragma once
// The check of the id-counter table "AUTOINC.DBF" of the program folder:
// created when it is missing, its index "AUTOINC" built anew.
#include "shell/tessarin_app_shell_export.h"

namespace tessarin::shell {

// Creates "AUTOINC.DBF" (COUNTER N 10, SEARCHKEY C 10) with the compound-index
// driver; whether the table exists afterwards.
bool CREATEAUTOINC();

// Makes the program folder current, creates the table when it is missing and
// builds its index "AUTOINC" on UPPER(SEARCHKEY). TRUE when the table exists
// and its index was built.
TESSARIN_APP_SHELL_EXPORT bool CHKSYSTEM();

} // namespace tessarin::shell
