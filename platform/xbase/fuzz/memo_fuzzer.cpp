// Feeds arbitrary bytes to the memo readers as a whole DBT or FPT file.
#include "xbase/memo_file.h"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin::xbase;
    // The first eight bytes are not part of the file: they pick the block number and block size
    // passed to the parse calls, so inputs under eight bytes are skipped.
    if (size < 8)
        return 0;
    std::uint32_t block, blockSize;
    std::memcpy(&block, data, 4);
    std::memcpy(&blockSize, data + 4, 4);
    std::string_view file(reinterpret_cast<const char*>(data) + 8, size - 8);
    Status st = Status::success();
    (void)MemoFile::parse(file, MemoFile::Format::Dbt, 512, block % 64, st);
    (void)MemoFile::parse(file, MemoFile::Format::Fpt, blockSize % 1024, block, st);
    (void)MemoFile::parse(file, MemoFile::Format::Fpt, 64, block % 64, st);
    return 0;
}
