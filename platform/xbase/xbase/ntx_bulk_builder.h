#pragma once
// Builds a whole NTX file from entries in tree order: fills the pages
// bottom-up, so that every leaf lies at the same depth and every page is
// between half full and full, and hands each page on as soon as it is full,
// in the order of the file; the header comes last.
#include "xbase/key_sort.h"
#include "xbase/large_array.h"
#include "xbase/ntx_header.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tessarin::xbase {

class NtxBulkBuilder {
public:
    // Puts bytes at an offset of the new file; a failure says why.
    using Writer = std::function<Status(std::uint64_t offset, const unsigned char* bytes, std::size_t size)>;

    explicit NtxBulkBuilder(NtxHeader header);

    // The size of the file for count entries.
    std::uint64_t fileSize(std::uint64_t count) const;
    // Writes the file for the count entries that keys gives, keySize bytes
    // each; a unique order's keys come without their equal keys.
    Status build(KeySort& keys, std::uint64_t count, const Writer& write);

private:
    // How the entries of a subtree are shared among its children.
    struct Split {
        std::size_t children;
        std::size_t spread; // entries in the children, shared evenly

        std::size_t take(std::size_t child) const {
            return spread / children + (child < spread % children ? 1 : 0);
        }
    };
    Split split(std::size_t entries, int height) const;
    std::uint64_t pagesOf(std::size_t entries, int height) const;
    int heightFor(std::uint64_t count);
    Status buildSubtree(std::size_t entries, int height, std::uint32_t& offset);
    bool nextEntry(std::string_view& key, std::uint32_t& recno);
    Status putPage(const unsigned char* raw, std::uint32_t& offset);
    Status flushPages();

    NtxHeader header_;
    std::vector<std::uint64_t> capacity_; // keys a subtree of each height holds
    KeySort* keys_ = nullptr;
    const Writer* write_ = nullptr;
    LargeArray<unsigned char> pending_; // pages not yet handed on
    std::uint64_t pendingOffset_ = 0;   // where they go in the file
};

} // namespace tessarin::xbase
