#include "base/shell_log.h"

namespace tessarin::shell {

Q_LOGGING_CATEGORY(lcShell, "tessarin.shell", QtWarningMsg)

} // namespace tessarin::shell
