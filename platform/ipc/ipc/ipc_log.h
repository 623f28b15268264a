#pragma once
// The logging categories of the ipc library, one an area, named
// tessarin.ipc.<area>.
// Warnings are on by default; QT_LOGGING_RULES turns on the debug lines.
#include <QLoggingCategory>

namespace tessarin::ipc {

Q_DECLARE_LOGGING_CATEGORY(ddeLog)
Q_DECLARE_LOGGING_CATEGORY(automationLog)

} // namespace tessarin::ipc
