// Feeds arbitrary bytes to the CDX driver as a compound index file: every
// tag is read, skipped both ways and searched (also as a file held
// exclusively, whose pages a seek searches as bytes), and a key is added and
// taken out again, so that damaged trees are also met while changing them.
#include "fuzz_scratch.h"
#include "xbase/cdx_order.h"
#include "xbase/index_drivers.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

std::filesystem::path file() {
    return tessarin::xbase::fuzz::scratchFolder() / "F.CDX";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessarin::xbase;
    tessarin::xbase::fuzz::writeFile(file(), tessarin::xbase::fuzz::bytesOf(data, size));
    Status status = Status::success();
    auto index = openCdxFile(file(), status);
    if (!index)
        return 0;
    for (IndexOrder* order : index->orders()) {
        std::vector<KeyEntry> entries;
        (void)static_cast<CdxOrder*>(order)->readEntries(entries);
        int steps = 0;
        for (std::uint32_t r = order->first(); r != 0 && steps < 100000; r = order->next())
            ++steps;
        for (std::uint32_t r = order->last(); r != 0 && steps < 200000; r = order->previous())
            ++steps;
        order->seek("A");
        // Held exclusively, seeks search the pages' bytes without decoding them.
        index->setExclusive(true);
        for (std::string_view prefix : {"A", "M", "\xff", ""})
            order->seek(prefix);
        if (!entries.empty()) {
            const std::string& first = entries.front().encodedKey;
            order->seek(first);
            order->seek(std::string_view(first).substr(0, first.size() / 2));
            order->seek(entries.back().encodedKey);
        }
        index->setExclusive(false);
        const std::string key(std::size_t(order->definition().keyLength), 'M');
        (void)order->insertKey(key, 7);
        (void)order->removeKey(key, 7);
        if (!entries.empty())
            (void)order->removeKey(entries.front().encodedKey, entries.front().recno);
    }
    return 0;
}
