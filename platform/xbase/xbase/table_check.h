#pragma once
// The checks of a table: the file against its header, every record's
// fields, every memo reference, and every attached order against the keys
// computed from the records. Each problem is one line of German text. The
// table tool's `check` and the program's check of an imported table both
// use them.
#include "xbase/table.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarin::xbase {

struct CheckReport {
    std::vector<std::string> problems;
    std::vector<std::string> notes; // what was checked
    bool ok() const { return problems.empty(); }
};

// The first 64 KB of a file (enough for any DBF header) and its size.
TESSARIN_XBASE_EXPORT std::string readHead(const std::filesystem::path& path, std::uint64_t& size);
// The file's bytes against its header (sizes, counts, end marker).
TESSARIN_XBASE_EXPORT void checkFileLayout(const std::filesystem::path& path, CheckReport& report);
// Records, memos and orders through an open table.
TESSARIN_XBASE_EXPORT void checkRecords(Table& table, CheckReport& report);
TESSARIN_XBASE_EXPORT void checkOrders(Table& table, CheckReport& report);

} // namespace tessarin::xbase
