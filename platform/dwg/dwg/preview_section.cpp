/*
 * Finds the preview image inside a DWG through a ByteReader. A first read takes the file start up
 * to the four-byte seeker, and a second takes the whole possible entry table at the seeker's
 * offset at once. The loop then returns the first BMP or PNG entry whose start and size fit the
 * file. readLong, also used by the DIB decoder and the tests, bounds every four-byte read, so a
 * cut table ends the search instead of reading past it.
 */
#include "dwg/preview_section.h"

namespace tessarin::dwg {

namespace {

QByteArray bytesOf(std::initializer_list<unsigned char> values) {
    QByteArray bytes;
    bytes.reserve(qsizetype(values.size()));
    for (const unsigned char value : values)
        bytes.append(char(value));
    return bytes;
}

constexpr int countOffsetInSection = 20;
constexpr int maximumEntries = 255;

} // namespace

QByteArray previewStartSentinel() {
    return bytesOf(
        {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28, 0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B});
}

QByteArray previewEndSentinel() {
    return bytesOf(
        {0xE0, 0xDA, 0x92, 0xF8, 0x2B, 0xC9, 0xD7, 0xD7, 0x62, 0xA8, 0x35, 0xC0, 0x62, 0xBB, 0xEF, 0xD4});
}

bool readLong(const QByteArray& bytes, qsizetype at, std::uint32_t& value) {
    // Also catches arrays of fewer than four bytes: with size 3, at 0 is greater than -1 and
    // fails.
    if (at < 0 || at > bytes.size() - 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    return true;
}

std::optional<PreviewEntry> findPreviewEntry(const ByteReader& read, qint64 fileSize) {
    // 0x0D + 4 = 17 bytes, enough for the version text and the seeker.
    const QByteArray fileStart = read(0, seekerOffset + 4);
    std::uint32_t seeker = 0;
    if (!fileStart.startsWith("AC10") || !readLong(fileStart, seekerOffset, seeker) || seeker == 0 ||
        qint64(seeker) >= fileSize)
        return std::nullopt;
    // The whole entry table is at most this long; read it at once.
    const QByteArray section = read(seeker, countOffsetInSection + 1 + maximumEntries * entrySize);
    // More than 20 bytes guarantees the count byte is inside what was read.
    if (!section.startsWith(previewStartSentinel()) || section.size() <= countOffsetInSection)
        return std::nullopt;
    const int count = static_cast<unsigned char>(section.at(countOffsetInSection));
    for (int i = 0; i < count; ++i) {
        // Entry i starts at 21 + 9i: a code byte, then start and size as longs at +1 and +5.
        const qsizetype entryAt = countOffsetInSection + 1 + qsizetype(i) * entrySize;
        std::uint32_t start = 0, size = 0;
        // A cut table stops the search rather than skipping the entry.
        if (!readLong(section, entryAt + 1, start) || !readLong(section, entryAt + 5, size))
            return std::nullopt;
        const auto code = static_cast<unsigned char>(section.at(entryAt));
        if (code != bmpEntryCode && code != pngEntryCode)
            continue;
        // The sum is taken in 64 bits so a start near 2^32 plus a size cannot wrap; an unusable
        // entry is skipped so a later one may still serve.
        if (size == 0 || size > largestImageEntry || qint64(start) + qint64(size) > fileSize)
            continue;
        return PreviewEntry{code == pngEntryCode ? PreviewKind::Png : PreviewKind::Bmp, start, size};
    }
    return std::nullopt;
}

} // namespace tessarin::dwg
