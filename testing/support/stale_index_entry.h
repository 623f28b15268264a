#pragma once
// An entry put into an index file beside those the engine keeps for its
// records: what a writer killed between its two key updates, or another
// program changing a record, leaves behind.
#include "xbase/status.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tessarin::testing {

// Adds (key, recno) to the first order of the file (an NTX's only one, a
// CDX's first tag), which no table may have open. The key is given as the
// key expression gives it, e.g. "MAIER" for UPPER(NAME).
xbase::Status plantIndexEntry(const std::filesystem::path& indexFile, const std::string& key,
                              std::uint32_t recno);
// Takes (key, recno) out of that order, as a key update that never reached
// the file leaves it.
xbase::Status removeIndexEntry(const std::filesystem::path& indexFile, const std::string& key,
                               std::uint32_t recno);

} // namespace tessarin::testing
