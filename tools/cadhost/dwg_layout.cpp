/*
 * Byte-level helpers for the DWG layout: the four section sentinels and little-endian 32-bit
 * writing, appending and reading. The preview sentinels come from the shared dwg library; the
 * figure sentinels are fixed 16-byte runs defined here.
 */
#include "dwg_layout.h"

#include "dwg/preview_section.h"

namespace tessarin::cadhost::dwg {

namespace {

QByteArray bytesOf(std::initializer_list<unsigned char> values) {
    QByteArray bytes;
    for (const unsigned char value : values)
        bytes.append(char(value));
    return bytes;
}

} // namespace

QByteArray previewStartSentinel() {
    return tessarin::dwg::previewStartSentinel();
}

QByteArray previewEndSentinel() {
    return tessarin::dwg::previewEndSentinel();
}

QByteArray figuresStartSentinel() {
    return bytesOf(
        {0x3F, 0x17, 0x07, 0x94, 0x60, 0x67, 0xE8, 0xE7, 0x7C, 0xD4, 0xCB, 0x15, 0x2E, 0x0D, 0x1D, 0xF0});
}

QByteArray figuresEndSentinel() {
    return bytesOf(
        {0xA4, 0x83, 0xDA, 0xE8, 0x14, 0xC7, 0x9E, 0x01, 0x45, 0x61, 0x9A, 0xCD, 0x72, 0x9B, 0x8F, 0x37});
}

// The caller must have four bytes at at. 0x12345678 is written as 78 56 34 12.
void putLong(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

void appendLong(QByteArray& bytes, std::uint32_t value) {
    // Four zero bytes are appended first, so putLong writes inside the array.
    bytes.append(4, '\0');
    putLong(bytes, bytes.size() - 4, value);
}

bool readLong(const QByteArray& bytes, qsizetype at, std::uint32_t& value) {
    // On failure value is left as it was.
    if (at < 0 || at + 4 > bytes.size())
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    return true;
}

} // namespace tessarin::cadhost::dwg
