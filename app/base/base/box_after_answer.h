#pragma once
// A box that a call from another program gives (a DDE command, an
// automation member): shown once the call has returned, so that its answer
// goes back first and the calling program is not held while the box waits
// for the user.
#include "base/tessarin_app_base_export.h"

#include <QString>

namespace tessarin::base {

TESSARIN_APP_BASE_EXPORT void warnAfterAnswer(const QString& caption, const QString& text);

} // namespace tessarin::base
