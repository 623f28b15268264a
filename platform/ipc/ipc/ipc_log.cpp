/*
 * Defines both categories; by default only warnings and above are shown.
 */
#include "ipc/ipc_log.h"

namespace tessarin::ipc {

Q_LOGGING_CATEGORY(ddeLog, "tessarin.ipc.dde", QtWarningMsg)
Q_LOGGING_CATEGORY(automationLog, "tessarin.ipc.automation", QtWarningMsg)

} // namespace tessarin::ipc
