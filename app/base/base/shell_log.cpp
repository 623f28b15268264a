/*
 * Defines the shell's log category; by default only warnings and above are reported.
 */
#include "base/shell_log.h"

namespace tessarin::base {

Q_LOGGING_CATEGORY(lcShell, "tessarin.shell", QtWarningMsg)

} // namespace tessarin::base
