#pragma once
// The CAD program the system drives is found as "AutoCAD.Application" in
// HKEY_CLASSES_ROOT. On a machine without one, the stand-in that comes with
// the program ("tessarin-cadhost" beside the program's executable) is
// registered there: it writes its own entries when asked with "--register".
#include "shell/tessarin_app_shell_export.h"

#include <QString>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT CadStandIn {
public:
    static const QString progId;         // "AutoCAD.Application"
    static const QString executableName; // "tessarin-cadhost"

    // The folder of the program registered for progId ("" when none is, or
    // its command names no program).
    static QString registeredFolder();

    // The folder of the CAD program that a start with the stand-in in
    // `binFolder` works with: the registered one, else the stand-in's when
    // it is there ("" when neither is). Registers nothing.
    static QString folderToUse(const QString& binFolder);

    // Registers the stand-in in `binFolder` when no CAD program is
    // registered. When the stand-in is not there either, says so in a box
    // and the developer log, and the program goes on without a CAD program.
    // False only when its registration failed.
    static bool registerWhenMissing(const QString& binFolder);
};

} // namespace tessarin::shell
