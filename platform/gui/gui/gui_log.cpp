/*
 * Defines the gui library's four logging categories; each logs warnings and above unless logging
 * rules enable more.
 */
#include "gui/gui_log.h"

namespace tessarin::gui {

Q_LOGGING_CATEGORY(factoryLog, "tessarin.gui.factory", QtWarningMsg)
Q_LOGGING_CATEGORY(dispatchLog, "tessarin.gui.dispatch", QtWarningMsg)
Q_LOGGING_CATEGORY(translationsLog, "tessarin.gui.translations", QtWarningMsg)
Q_LOGGING_CATEGORY(openerLog, "tessarin.gui.opener", QtWarningMsg)

} // namespace tessarin::gui
