#pragma once
// The 1024-byte header of one CDX tag (and of the file's tag directory):
// root page, key length, options, sort direction and the key and FOR
// expressions.
#include "xbase/status.h"

#include <cstdint>
#include <string>

namespace tessarin::xbase {

struct CdxTagHeader {
    enum Option : std::uint8_t {
        Unique = 0x01,
        HasFor = 0x08,
        Compact = 0x20,
        Compound = 0x40,
        Directory = 0x80
    };
    static constexpr std::uint32_t kSize = 1024;

    std::uint32_t root = 0;
    int keyLength = 10;
    std::uint8_t options = Compact | Compound;
    bool descending = false;
    std::string keyExpression;
    std::string forExpression;

    bool unique() const { return (options & Unique) != 0; }
    // A tag marked for its rebuild names no root (page 0 is the file's own
    // header) and keeps its key, condition and flags for the rebuild.
    bool markedForRebuild() const { return root == 0; }

    // Bytes 4..11 (free list and change counter) are left zero here; the file
    // keeps those of the directory header itself.
    void encode(char* bytes) const;
    // A failure says what is damaged; a tag marked for its rebuild is none.
    Status decode(const char* bytes, std::uint64_t fileSize);
};

} // namespace tessarin::xbase
