#pragma once
// Where the CAD link writes its lines for the program's log: the start-up
// installs its LOGGING here once the log is open; without one the lines go
// nowhere.
#include <QString>
#include <functional>

namespace tessarin::cadlink {

using LogSink = std::function<void(const QString&)>;

void setLinkLog(LogSink sink);
void linkLog(const QString& line);

} // namespace tessarin::cadlink
