/*
 * Defines the server and dictionary logging categories declared in the header, both at warning
 * level.
 */
#include "harrowin/harrowin_log.h"

namespace tessarin::harrowin {

Q_LOGGING_CATEGORY(serverLog, "tessarin.harrowin.server", QtWarningMsg)
Q_LOGGING_CATEGORY(dictionaryLog, "tessarin.harrowin.dictionary", QtWarningMsg)

} // namespace tessarin::harrowin
