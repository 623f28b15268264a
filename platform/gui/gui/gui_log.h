#pragma once
// The logging categories of the gui library, one an area, named
// tessarin.gui.<area>.
// Warnings are on by default; QT_LOGGING_RULES turns on the debug lines.
#include <QLoggingCategory>

namespace tessarin::gui {

Q_DECLARE_LOGGING_CATEGORY(factoryLog)
Q_DECLARE_LOGGING_CATEGORY(dispatchLog)
Q_DECLARE_LOGGING_CATEGORY(translationsLog)
Q_DECLARE_LOGGING_CATEGORY(openerLog)

} // namespace tessarin::gui
