#pragma once
// The logging categories of the harrowin library, one an area, named
// tessarin.harrowin.<area>.
// Warnings are on by default; QT_LOGGING_RULES turns on the debug lines.
#include <QLoggingCategory>

namespace tessarin::harrowin {

Q_DECLARE_LOGGING_CATEGORY(serverLog)
Q_DECLARE_LOGGING_CATEGORY(dictionaryLog)

} // namespace tessarin::harrowin
