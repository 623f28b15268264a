/*
 * Defines registryLog; with QtWarningMsg as the threshold, debug and info lines stay off unless
 * logging rules turn them on.
 */
#include "win/win_log.h"

namespace tessarin::win {

Q_LOGGING_CATEGORY(registryLog, "tessarin.win.registry", QtWarningMsg)

} // namespace tessarin::win
