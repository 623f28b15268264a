// Feeds arbitrary bytes to the table reader as a DBF file (and, after a
// marker, a memo file beside it) and walks every record and field.
#include "xbase/table.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                        : std::filesystem::temp_directory_path();
        auto p = base / ("xbase-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return dir;
}

void write(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin::xbase;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view marker = "MEMO";
    const std::size_t split = input.find(marker);
    const std::string_view dbf = input.substr(0, split);
    const std::string_view memo =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 4);
    const auto dir = folder();
    write(dir / "F.DBF", dbf);
    write(dir / "F.DBT", memo);
    write(dir / "F.FPT", memo);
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
