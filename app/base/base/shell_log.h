#pragma once
// The developer log of the shell.
#include "base/tessarin_app_base_export.h"

#include <QLoggingCategory>

// The categories are used by the floors above: exported as Qt 6.5's
// Q_DECLARE_EXPORTED_LOGGING_CATEGORY spells it, which Qt 6.4 lacks.
namespace tessarin::base {

TESSARIN_APP_BASE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace tessarin::base
