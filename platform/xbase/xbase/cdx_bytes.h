/*
 * Reads and writes 16- and 32-bit unsigned integers at byte positions in a raw buffer, in little-
 * or big-endian order, regardless of alignment or the host's byte order.
 */
#pragma once
// Little- and big-endian integers in CDX pages and headers.
#include <cstdint>

namespace tessarin::xbase::cdx {

inline std::uint32_t le16(const char* p) {
    // The bytes are read as unsigned, so a byte of 0x80 or more is not sign-extended; the bytes
    // 0x34, 0x12 give 0x1234.
    auto u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8);
}
inline std::uint32_t le32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | (std::uint32_t(u[1]) << 8) | (std::uint32_t(u[2]) << 16) |
           (std::uint32_t(u[3]) << 24);
}
inline std::uint32_t be32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) |
           std::uint32_t(u[3]);
}
inline void putLe16(char* p, std::uint32_t v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}
inline void putLe32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}
inline void putBe32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * (3 - i))) & 0xFF);
}

} // namespace tessarin::xbase::cdx
