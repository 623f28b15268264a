#pragma once
// The program-wide state that INITGLOBALS sets up once at start: the
// program folder and its siblings, the INI object, the log file, the folder
// current at start, the id counter, the look of edit fields, and the named
// globals that the libraries read (CDBKPATH, CGFKPATH, CDGMPATH, OINI,
// DBZAEHLER, BSTDERROR, GOBRUSHFOCUS, GOBRUSHNOTFOCUS, GLEDITSELECTALL,
// EDITFONT), and the program's error handler that the start installs.
#include "base/cad_errors.h"
#include "base/tessarin_app_base_export.h"
#include "harrowin/db_auto_inc.h"
#include "utility/ini_filespec.h"
#include "utility/log_file.h"

#include <QString>
#include <functional>
#include <memory>

namespace tessarin::base {

// What the main program keeps for itself (not visible to the libraries).
struct ProgramState {
    QString programFolder; // with a trailing separator, as every folder here
    QString sysFolder;
    QString prgFolder;
    QString gfkFolder;
    // There is no Windows folder on Linux: both stay empty, and the
    // commands that started Windows' own programs open the desktop's.
    QString windowsFolder;
    QString windowsSystemFolder;
    // The start drive's counterpart is the user's home folder (with a
    // closing separator), where new projects are suggested; the start folder
    // is the folder current when INITGLOBALS ran, where RESTOREWORKPATH goes
    // back to.
    QString startDrive;
    QString startFolder;
    utility::IniFileSpec ini;
    QString computerName;
    std::unique_ptr<utility::LogFile> log; // only while logging is on
    std::unique_ptr<harrowin::dbAutoInc> counters;
    qintptr cadWindow = 0;
    // Passes every error to OLEERROR; installed by the start for the rest of the run.
    base::ErrorHandler programErrorHandler;
};

TESSARIN_APP_BASE_EXPORT ProgramState& programState();

// How the start-up attaches or starts the CAD program (step 14), with the
// error handlers it keeps and installs (steps 12 and 13); the CAD link sets
// it. Unset, INITGLOBALS attaches nothing.
TESSARIN_APP_BASE_EXPORT void setCadStart(std::function<void()> start);

// Sets up the state above and publishes the named globals, in the order the
// libraries rely on: folders, INI object, log, id counter, CAD program,
// edit-field look.
TESSARIN_APP_BASE_EXPORT void INITGLOBALS();

// Closes the log and the id counter and clears the state; the caller
// releases the named globals. A second call does nothing.
TESSARIN_APP_BASE_EXPORT void releaseProgramState();

} // namespace tessarin::base
