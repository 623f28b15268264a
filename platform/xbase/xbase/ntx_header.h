#pragma once
// The first 1024 bytes of an NTX file: where the tree starts, the free-page
// list, the key's size and expression, the flags, and the version counter
// that tells other writers that their cached pages are stale.
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin::xbase {

inline constexpr std::uint32_t kNtxPageSize = 1024;
// The largest key these files hold: the field that keeps the key expression
// is as long, and a page still holds two keys, the least a split needs.
inline constexpr int kNtxMaxKeySize = 256;
// The key and condition texts are stored NUL-terminated in 256 bytes each.
inline constexpr std::size_t kNtxMaxExpressionLength = 255;

struct TESSARIN_XBASE_EXPORT NtxHeader {
    std::uint16_t signature = 6;
    std::uint16_t version = 0;
    std::uint32_t root = 0;
    std::uint32_t freePage = 0;
    std::uint16_t itemSize = 0;
    std::uint16_t keySize = 0;
    std::uint16_t decimals = 0;
    std::uint16_t maxItems = 0;
    std::uint16_t halfPage = 0;
    std::string keyExpression;
    bool unique = false;
    bool descending = false;
    std::string forExpression;
    std::string tagName;
    // Marked for its rebuild: the key and its flags stay, but the signature
    // and the root are zero, so that no reader takes the file for an index
    // until a build has written it whole.
    bool markedForRebuild = false;

    // Keys a page holds for this key size: what the page's offset array and
    // items leave room for, less one, made even so that a split halves it.
    static std::uint16_t maxItemsFor(int keySize);

    // A header for a new file, with the sizes derived from the key size.
    static NtxHeader forKey(int keySize, int decimals);

    // Reads and checks the header of a file of fileSize bytes. Anything that
    // does not fit (signature, sizes, root and free pointers) is a failure.
    static Status parse(const std::array<unsigned char, kNtxPageSize>& page, std::uint64_t fileSize,
                        NtxHeader& header);
    std::array<unsigned char, kNtxPageSize> serialize() const;

    // The byte offset of the first item in a page, and of the offset array's end.
    std::uint32_t itemBase() const { return 2u + 2u * (maxItems + 1u); }
};

// Little-endian access to page bytes.
inline std::uint16_t ntxGet16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t ntxGet32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
// Item i of a page's bytes; nullptr when its offset leads outside the page.
inline const unsigned char* ntxRawItem(const unsigned char* raw, std::size_t i, const NtxHeader& h) {
    const std::uint16_t at = ntxGet16(raw + 2 + 2 * i);
    return at >= 2 && std::uint32_t(at) + h.itemSize <= kNtxPageSize ? raw + at : nullptr;
}
inline void ntxPut16(unsigned char* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline void ntxPut32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace tessarin::xbase
