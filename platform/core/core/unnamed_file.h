#pragma once
// A file made without a name (O_TMPFILE) is written whole before it gets
// one, so that nobody ever sees it half written.
#include "core/tessarin_core_export.h"

#include <filesystem>

namespace tessarin {

// Gives the open file `fd`, made without a name, the name `name`; false with
// errno set where it cannot (EEXIST when the name is taken).
TESSARIN_CORE_EXPORT bool nameUnnamedFile(int fd, const std::filesystem::path& name);

} // namespace tessarin
