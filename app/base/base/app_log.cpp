/*
 * Defines the program's logging categories, one per area, each showing warnings and above unless
 * logging rules say otherwise.
 */
#include "base/app_log.h"

namespace tessarin::base {

Q_LOGGING_CATEGORY(debugOutputLog, "tessarin.app.debout", QtWarningMsg)
Q_LOGGING_CATEGORY(cadLinkLog, "tessarin.app.cadlink", QtWarningMsg)
Q_LOGGING_CATEGORY(balanceLog, "tessarin.app.balances", QtWarningMsg)
Q_LOGGING_CATEGORY(designationExplorerLog, "tessarin.app.explorer", QtWarningMsg)
Q_LOGGING_CATEGORY(profilesLog, "tessarin.app.profiles", QtWarningMsg)

} // namespace tessarin::base
