#pragma once
// The developer log of the shell.
#include <QLoggingCategory>

namespace tessarin::base {

Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace tessarin::base
