#pragma once
// The checks of `tessarin-dbf check`: the file against its header, every
// record's fields, every memo reference, and every attached order against the
// keys computed from the records. Each problem is one line of German text.
#include "xbase/table.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarin::tools {

struct CheckReport {
    std::vector<std::string> problems;
    std::vector<std::string> notes; // what was checked
    bool ok() const { return problems.empty(); }
};

// The first 64 KB of a file (enough for any DBF header) and its size.
std::string readHead(const std::filesystem::path& path, std::uint64_t& size);
// The file's bytes against its header (sizes, counts, end marker).
void checkFileLayout(const std::filesystem::path& path, CheckReport& report);
// Records, memos and orders through an open table.
void checkRecords(xbase::Table& table, CheckReport& report);
void checkOrders(xbase::Table& table, CheckReport& report);

} // namespace tessarin::tools
