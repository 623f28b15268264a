// Feeds arbitrary bytes to the table reader as a DBF file (and, after a
// marker, a memo file beside it) and walks every record and field.
#include "xbase/fuzz/fuzz_scratch.h"
#include "xbase/table.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

using tessarin::xbase::fuzz::writeFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin::xbase;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view marker = "MEMO";
    const std::size_t split = input.find(marker);
    const std::string_view dbf = input.substr(0, split);
    const std::string_view memo =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 4);
    const auto dir = tessarin::xbase::fuzz::scratchFolder();
    writeFile(dir / "F.DBF", dbf);
    writeFile(dir / "F.DBT", memo);
    writeFile(dir / "F.FPT", memo);
    for (const char* driver : {"DBFNTX", "DBFCDX"}) {
        Status st = Status::success();
        auto table = Table::open(dir / "F.DBF", OpenOptions{false, true, driver}, st);
        if (!table)
            continue;
        int steps = 0;
        for (table->goTop(); !table->eof() && steps < 64; table->skip(), ++steps)
            for (int i = 1; i <= table->fieldCount(); ++i)
                (void)table->fieldGet(i);
        table->goBottom();
        table->skip(-1);
        std::uint32_t n = 0;
        table->count(n, "DELETED() .OR. RECNO() > 1");
    }
    return 0;
}
