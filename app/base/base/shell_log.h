#pragma once
// The developer log of the shell.
#include <QLoggingCategory>

namespace tessarin::shell {

Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace tessarin::shell
