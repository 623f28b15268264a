/*
 * Defines the debug-output logging category, showing warnings and above by default.
 */
#include "app_log.h"

namespace tessarin {

Q_LOGGING_CATEGORY(debugOutputLog, "tessarin.app.debout", QtWarningMsg)

} // namespace tessarin
