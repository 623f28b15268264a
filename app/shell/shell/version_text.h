#pragma once
// The program's version text: the first 50 bytes of "VERSION.DAT" in the SYS
// folder, without leading and trailing blanks; empty when the file cannot
// be read. GETVER serves the welcome window before the globals exist,
// GETVERSION everything after; both find the SYS folder by the sibling rule.
#include "shell/tessarin_app_shell_export.h"

#include <QString>

namespace tessarin::shell {

QString readVersionText(const QString& sysFolder);
TESSARIN_APP_SHELL_EXPORT QString GETVER();
TESSARIN_APP_SHELL_EXPORT QString GETVERSION();

} // namespace tessarin::shell
