#pragma once
// A name as a menu lists it, a project's or an open window's: a long name
// loses its middle to an ellipsis, so that the menu stays narrower than the
// screen, and names that share a long beginning still tell apart by their
// ends.
#include "base/tessarin_app_base_export.h"

#include <QString>

namespace tessarin::base {

TESSARIN_APP_BASE_EXPORT QString menuEntryName(const QString& name);

} // namespace tessarin::base
