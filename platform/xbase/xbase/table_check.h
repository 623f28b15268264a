#pragma once
// The check of a table: the file against its header, every record's fields,
// every memo reference, and every attached order against the keys computed
// from the records. Each problem is one line of German text. The table
// tool's `check` and the program's check of an imported table both use it.
//
// In shared use the check reads the table as it stands at one moment: it
// holds, as a reader, the header's lock and the lock of every attached
// index file while it reads, so that writers wait the short while it takes
// (see CheckLocks), and judges nothing it read before it held them. A record
// that another program is appending right now (locked, its keys not yet
// in) is no damage.
#include "xbase/table.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

struct CheckReport {
    std::vector<std::string> problems;
    std::vector<std::string> notes; // what was checked
    // The file itself is damaged (its header, or its size against the
    // header): nothing in it was read further.
    bool fileDamaged = false;
    bool ok() const { return problems.empty(); }
};

// The first 64 KB of a file (enough for any DBF header) and its size.
TESSARIN_XBASE_EXPORT std::string readHead(const std::filesystem::path& path, std::uint64_t& size);

// Opens a table for its check, shared and read-only, by the file's own name
// (found without regard to case): a program that has it open exclusively
// keeps the check out (status says so), and none can open it so while the
// check has it. An empty driver means the driver that made the table. A
// header that cannot be read, or a file that is not there, is the check's
// finding: the report has it (fileDamaged), status is success, and no table
// is answered.
TESSARIN_XBASE_EXPORT std::unique_ptr<Table>
openForCheck(const std::filesystem::path& path, std::string_view driver, CheckReport& report, Status& status);

enum class CheckScope { Records, RecordsAndOrders };

// Checks the open table: the file against its header and, where that is
// sound, the records and memo texts, and in the wider scope the orders.
// Fails, having reported nothing, when the table could not be held still.
TESSARIN_XBASE_EXPORT Status checkTable(Table& table, CheckScope scope, CheckReport& report);

// Records and memos, or the orders, alone; each holds the table still for
// itself as checkTable does.
TESSARIN_XBASE_EXPORT void checkRecords(Table& table, CheckReport& report);
TESSARIN_XBASE_EXPORT void checkOrders(Table& table, CheckReport& report);

} // namespace tessarin::xbase
