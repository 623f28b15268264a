#pragma once
// The logging categories of the program's own code, one an area, named
// tessarin.app.<area>. Warnings are on by default; QT_LOGGING_RULES turns on
// the debug lines.
#include <QLoggingCategory>

namespace tessarin::base {

// What the program writes for a debug monitor (DEBOUT).
Q_DECLARE_LOGGING_CATEGORY(debugOutputLog)
// Failures of the link to the CAD program.
Q_DECLARE_LOGGING_CATEGORY(cadLinkLog)
// Balance tables: refused names, failed creations, kept or rebuilt indexes.
Q_DECLARE_LOGGING_CATEGORY(balanceLog)
// What the designation explorer could not do.
Q_DECLARE_LOGGING_CATEGORY(designationExplorerLog)
// The object profiles: calls to the outside catalogue server.
Q_DECLARE_LOGGING_CATEGORY(profilesLog)

} // namespace tessarin::base
