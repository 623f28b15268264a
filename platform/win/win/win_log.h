#pragma once
// The logging categories of the win library, one an area, named
// tessarin.win.<area>.
// Warnings are on by default; QT_LOGGING_RULES turns on the debug lines.
#include <QLoggingCategory>

namespace tessarin::win {

Q_DECLARE_LOGGING_CATEGORY(registryLog)

} // namespace tessarin::win
