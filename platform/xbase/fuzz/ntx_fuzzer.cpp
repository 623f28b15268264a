// Feeds arbitrary bytes to the NTX driver as an index file: opening must
// refuse what is damaged; what opens must walk, seek and change without
// reading out of bounds or looping.
#include "xbase/index_drivers.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

std::filesystem::path file() {
    static const std::filesystem::path path = [] {
        auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                        : std::filesystem::temp_directory_path();
        auto dir = base / ("xbase-ntx-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir / "F.NTX";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin::xbase;
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Status status = Status::success();
    auto index = openNtxFile(file(), status);
    if (!index)
        return 0;
    IndexOrder& order = *index->orders().at(0);
    const int keyLength = order.definition().keyLength;
    (void)order.entries();
    int steps = 0;
    for (std::uint32_t r = order.first(); r != 0 && steps < 256; r = order.next(), ++steps) {
    }
    steps = 0;
    for (std::uint32_t r = order.last(); r != 0 && steps < 256; r = order.previous(), ++steps) {
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)order.seek(bytes.substr(size / 2, 3));
    const std::string key =
        std::string(bytes.substr(size / 3, std::size_t(keyLength)))
            .append(std::size_t(keyLength) - std::min<std::size_t>(std::size_t(keyLength), size - size / 3),
                    ' ');
    if (index->beginUpdate()) {
        for (std::uint32_t r = 1; r <= 40; ++r)
            (void)order.insertKey(key, r);
        for (std::uint32_t r = 1; r <= 40; r += 2)
            (void)order.removeKey(key, r);
        (void)index->endUpdate();
    }
    (void)order.locate(key, 2);
    (void)order.entries();
    return 0;
}
