#pragma once
// The logging categories of the program's own code, one an area, named
// tessarin.app.<area>. Warnings are on by default; QT_LOGGING_RULES turns on
// the debug lines.
#include "base/tessarin_app_base_export.h"

#include <QLoggingCategory>

// The categories are used by the floors above: exported as Qt 6.5's
// Q_DECLARE_EXPORTED_LOGGING_CATEGORY spells it, which Qt 6.4 lacks.
namespace tessarin::base {

// What the program writes for a debug monitor (DEBOUT).
TESSARIN_APP_BASE_EXPORT Q_DECLARE_LOGGING_CATEGORY(debugOutputLog)
    // Failures of the link to the CAD program.
    TESSARIN_APP_BASE_EXPORT Q_DECLARE_LOGGING_CATEGORY(cadLinkLog)
    // Balance tables: refused names, failed creations, kept or rebuilt indexes.
    TESSARIN_APP_BASE_EXPORT Q_DECLARE_LOGGING_CATEGORY(balanceLog)
    // What the designation explorer could not do.
    TESSARIN_APP_BASE_EXPORT Q_DECLARE_LOGGING_CATEGORY(designationExplorerLog)
    // The object profiles: calls to the outside catalogue server.
    TESSARIN_APP_BASE_EXPORT Q_DECLARE_LOGGING_CATEGORY(profilesLog)

} // namespace tessarin::base
