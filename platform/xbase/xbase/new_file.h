#pragma once
// A file made where there is none, whole: an index file built for a table.
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <filesystem>
#include <string>

namespace tessarin {
class FileRights;
} // namespace tessarin

namespace tessarin::xbase {

// Makes a file at `path`, where there is none, holding `bytes`, with
// `rights` (where given and the process may give them). Where the file
// system allows it appears at its name whole, so that a process ended on
// the way leaves no empty or half-written file there.
TESSARIN_XBASE_EXPORT Status createNewFile(const std::filesystem::path& path, const std::string& bytes,
                                           const FileRights* rights);

} // namespace tessarin::xbase
