#pragma once
// Folders copied from a Windows installation spell their files in any case
// ("vkrx.dbf", "VKRX.DBF"); the system names them in its own. These find the
// file that is meant without regard to case.
#include "core/tessarin_core_export.h"
#include <filesystem>
#include <optional>

namespace tessarin {

// The existing file or folder whose path equals `path` without regard to the
// case of any component; the exact spelling wins when it exists.
TESSARIN_CORE_EXPORT std::optional<std::filesystem::path> findExistingPath(const std::filesystem::path& path);

// The path to use for `path`: the existing file when there is one; otherwise
// the existing parent folder found without regard to case, joined with the
// file name as given (so a new file gets the case the system gives it).
TESSARIN_CORE_EXPORT std::filesystem::path resolvePath(const std::filesystem::path& path);

} // namespace tessarin
