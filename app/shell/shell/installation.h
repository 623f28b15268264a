#pragma once
// The first start on a fresh machine: the installation (the program folder
// with its tables and "Kardune.INI", the SYS folder beside it) is created
// whole or not at all, and the stand-in CAD program is registered when no
// CAD program is. A later start checks the installation and changes nothing.
#include "shell/tessarin_app_shell_export.h"

#include <QString>

namespace tessarin::shell {

struct InstallationResult {
    bool ok = true;
    // One German message naming the path, when not ok.
    QString message;

    int exitCode() const { return ok ? 0 : 1; }
};

// For the program folder that the program runs with, and the stand-in CAD
// program beside the executable.
TESSARIN_APP_SHELL_EXPORT InstallationResult ensureInstallation();

// The same for a given program folder and folder of the stand-in.
TESSARIN_APP_SHELL_EXPORT InstallationResult ensureInstallation(const QString& programFolder,
                                                                const QString& binFolder);

} // namespace tessarin::shell
