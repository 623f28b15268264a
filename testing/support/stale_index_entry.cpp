/*
 * Opens an NTX or CDX index file directly, chosen by its extension, and applies one key change, an
 * insert or a removal, to its first order between beginUpdate and endUpdate. plantIndexEntry and
 * removeIndexEntry only pick the member function.
 */
#include "support/stale_index_entry.h"

#include "xbase/index_drivers.h"

#include <cctype>

namespace tessarin::testing {

namespace {

// Changes the first order of the file, which no table may have open, in one update.
xbase::Status changeFirstOrder(const std::filesystem::path& indexFile,
                               xbase::Status (xbase::IndexOrder::*change)(std::string_view, std::uint32_t),
                               const std::string& key, std::uint32_t recno) {
    // The extension is lower-cased so that ".CDX" opens as CDX too; any other extension is opened
    // as NTX.
    std::string extension = indexFile.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    xbase::Status st = xbase::Status::success();
    auto file = extension == ".cdx" ? xbase::openCdxFile(indexFile, st) : xbase::openNtxFile(indexFile, st);
    if (!file)
        return st;
    if (file->orders().empty())
        return xbase::Status::failure(indexFile.string() + " hat keinen Index");
    xbase::IndexOrder& order = *file->orders().front();
    if (!(st = file->beginUpdate()))
        return st;
    // The text is turned into the order's own key form before it is inserted or removed.
    st = (order.*change)(order.encodeKey(key), recno);
    const xbase::Status end = file->endUpdate();
    // endUpdate runs even after a failed change, and that change's status then wins over
    // endUpdate's.
    return st ? end : st;
}

} // namespace

xbase::Status plantIndexEntry(const std::filesystem::path& indexFile, const std::string& key,
                              std::uint32_t recno) {
    return changeFirstOrder(indexFile, &xbase::IndexOrder::insertKey, key, recno);
}

xbase::Status removeIndexEntry(const std::filesystem::path& indexFile, const std::string& key,
                               std::uint32_t recno) {
    return changeFirstOrder(indexFile, &xbase::IndexOrder::removeKey, key, recno);
}

} // namespace tessarin::testing
