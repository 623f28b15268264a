// Feeds arbitrary bytes to the table reader as a DBF file (after a marker a
// memo file beside it, after another an index file of either driver) and
// walks every record and field, in record order and in the index's order.
// The seeds in seeds/dbf_fuzzer hold tables whose index no longer matches
// their records.
#include "fuzz_scratch.h"
#include "xbase/table.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

using tessarin::xbase::fuzz::writeFile;

namespace {

// Cuts the part after the marker off the input and answers it.
std::string_view takeAfter(std::string_view& input, std::string_view marker) {
    const std::size_t at = input.find(marker);
    if (at == std::string_view::npos)
        return {};
    const std::string_view part = input.substr(at + marker.size());
    input = input.substr(0, at);
    return part;
}

void walk(tessarin::xbase::Table& table, long direction) {
    using tessarin::xbase::Status;
    int steps = 0;
    Status moved = direction > 0 ? table.goTop() : table.goBottom();
    for (; moved && !table.eof() && !table.bof() && steps < 64; moved = table.skip(direction), ++steps)
        for (int i = 1; i <= table.fieldCount(); ++i)
            (void)table.fieldGet(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin::xbase;
    std::string_view dbf(reinterpret_cast<const char*>(data), size);
    const std::string_view index = takeAfter(dbf, "INDEX");
    const std::string_view memo = takeAfter(dbf, "MEMO");
    const auto dir = tessarin::xbase::fuzz::scratchFolder();
    writeFile(dir / "F.DBF", dbf);
    writeFile(dir / "F.DBT", memo);
    writeFile(dir / "F.FPT", memo);
    writeFile(dir / "F.NTX", index);
    writeFile(dir / "F.CDX", index);
    for (const char* driver : {"DBFNTX", "DBFCDX"}) {
        Status st = Status::success();
        auto table = Table::open(dir / "F.DBF", OpenOptions{false, true, driver}, st);
        if (!table)
            continue;
        walk(*table, +1);
        (void)table->goBottom();
        (void)table->skip(-1);
        std::uint32_t n = 0;
        (void)table->count(n, "DELETED() .OR. RECNO() > 1");
        if (index.empty())
            continue;
        if (table->indexFiles().empty() && !table->setIndex(dir / (driver[3] == 'N' ? "F.NTX" : "F.CDX")))
            continue;
        for (int order = 1; order <= static_cast<int>(table->orderNames().size()); ++order) {
            if (!table->setOrder(order))
                continue;
            walk(*table, +1);
            walk(*table, -1);
            (void)table->seek(Value(std::string(dbf.substr(dbf.size() / 2, 3))), true);
        }
    }
    return 0;
}
