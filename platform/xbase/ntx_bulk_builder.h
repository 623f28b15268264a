#pragma once
// Builds a whole NTX file in memory from a set of entries: sorts them, then
// fills the pages bottom-up so that every leaf lies at the same depth and
// every page is between half full and full.
#include "xbase/index_order.h"
#include "xbase/key_batch.h"
#include "xbase/large_array.h"
#include "xbase/ntx_header.h"

#include <vector>

namespace tessarin::xbase {

class NtxBulkBuilder {
public:
    explicit NtxBulkBuilder(NtxHeader header) : header_(std::move(header)) {}

    // The file image (header first) for the entries; a unique order keeps the
    // lowest record number of equal keys. Keys must be keySize bytes long.
    Status build(const KeyBatch& keys, LargeArray<unsigned char>& image);

private:
    std::uint32_t buildSubtree(std::size_t lo, std::size_t hi, int height);
    std::uint32_t newPage(std::size_t count, unsigned char*& raw);

    NtxHeader header_;
    KeyBatch sorted_;                     // the keys in tree order
    std::vector<std::uint64_t> capacity_; // keys a subtree of each height holds
    LargeArray<unsigned char>* image_ = nullptr;
};

} // namespace tessarin::xbase
