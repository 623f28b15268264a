// Feeds arbitrary bytes to the NTX driver as an index file: opening must
// refuse a damaged header or root; what opens (damage deeper in the tree is
// met only where a move reaches it) must walk, seek and change without
// reading out of bounds or looping.
#include "fuzz_scratch.h"
#include "xbase/index_drivers.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

std::filesystem::path file() {
    return tessarin::xbase::fuzz::scratchFolder() / "F.NTX";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin::xbase;
    tessarin::xbase::fuzz::writeFile(file(), tessarin::xbase::fuzz::bytesOf(data, size));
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
