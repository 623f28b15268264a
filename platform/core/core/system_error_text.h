#pragma once
// What the system's error number (errno) says, as the user is told it: a
// German sentence without its full stop, for the messages of the engine and
// the tools.
#include "core/tessarin_core_export.h"

#include <string>

namespace tessarin {

TESSARIN_CORE_EXPORT std::string systemErrorText(int error);

} // namespace tessarin
