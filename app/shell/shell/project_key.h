#pragma once
// The key of a project: its name with umlauts and sharp s spelled with two
// letters, blanks as "_", upper-cased. The open project windows are kept
// under it, and automation clients ask for the active project by it.
#include "shell/tessarin_app_shell_export.h"

#include <QString>

namespace tessarin::shell {

TESSARIN_APP_SHELL_EXPORT QString projectKey(const QString& name);

} // namespace tessarin::shell
