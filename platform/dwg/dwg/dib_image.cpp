/*
 * Turns a headerless device-independent bitmap, as a DWG preview entry stores it, into a QImage.
 * headerOf pulls the fields of the 40-byte info header, and knownEncoding, sensibleSize and
 * paletteEntries reject any combination the decoder should not be given. The pixel data's offset,
 * and for unpacked rows its length, are then checked against the bytes given. Only after that is a
 * 14-byte BMP file header put in front, so that Qt's bmp reader can decode the whole from memory.
 */
#include "dwg/dib_image.h"

#include "dwg/preview_section.h"

#include <QBuffer>
#include <QImageReader>
#include <cstdlib>

namespace tessarin::dwg {

namespace {

constexpr std::uint32_t infoHeaderSize = 40;
constexpr int fileHeaderSize = 14;
constexpr std::uint32_t uncompressed = 0;
constexpr std::uint32_t runLength8 = 1;
constexpr std::uint32_t runLength4 = 2;
constexpr std::uint32_t bitFields = 3;
constexpr int bitFieldMasksSize = 12;

struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
};

// Little-endian 16-bit value with no bounds check; headerOf calls it only after making sure at
// least 40 bytes are there.
int readShort(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes.at(at)) | (static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

std::optional<DibHeader> headerOf(const QByteArray& dib) {
    DibHeader header;
    std::uint32_t width = 0, height = 0;
    // readLong returns false past the end; the size test first also keeps the short read at 14
    // inside the array.
    if (dib.size() < qsizetype(infoHeaderSize) || !readLong(dib, 0, header.headerSize) ||
        !readLong(dib, 4, width) || !readLong(dib, 8, height) || !readLong(dib, 16, header.compression) ||
        !readLong(dib, 32, header.colorsUsed))
        return std::nullopt;
    // The raw 32-bit values are taken as signed, so 0xFFFFFF00 becomes -256 and sensibleSize
    // refuses it.
    header.width = std::int32_t(width);
    header.height = std::int32_t(height);
    header.bitCount = readShort(dib, 14);
    return header;
}

bool knownEncoding(const DibHeader& header) {
    switch (header.compression) {
    case uncompressed:
        return header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8 ||
               header.bitCount == 16 || header.bitCount == 24 || header.bitCount == 32;
    case runLength8:
        return header.bitCount == 8;
    case runLength4:
        return header.bitCount == 4;
    case bitFields:
        return header.bitCount == 16 || header.bitCount == 32;
    default:
        return false;
    }
}

bool sensibleSize(const DibHeader& header) {
    // A negative height marks rows stored top-down.
    const qint64 height = std::llabs(qint64(header.height));
    return header.width > 0 && height > 0 && header.width <= largestPreviewSide &&
           height <= largestPreviewSide && qint64(header.width) * height <= largestPreviewPixels;
}

std::optional<std::uint32_t> paletteEntries(const DibHeader& header) {
    if (header.bitCount > 8)
        return 0;
    // At most 8 bits here, so this is at most 256; a colour count of 0 means the full palette,
    // e.g. 8 bits with 0 colours gives 256 entries, 1024 bytes.
    const std::uint32_t most = 1u << header.bitCount;
    if (header.colorsUsed > most)
        return std::nullopt;
    return header.colorsUsed == 0 ? most : header.colorsUsed;
}

void appendLong(QByteArray& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QImage imageOfDib(const QByteArray& dib) {
    const std::optional<DibHeader> header = headerOf(dib);
    if (!header || header->headerSize < infoHeaderSize || header->headerSize > std::uint32_t(dib.size()) ||
        !knownEncoding(*header) || !sensibleSize(*header))
        return {};
    const std::optional<std::uint32_t> palette = paletteEntries(*header);
    if (!palette)
        return {};
    // With bit fields and a plain 40-byte header, the three 4-byte colour masks follow the header;
    // a longer header holds them itself.
    const bool masksBehindHeader = header->compression == bitFields && header->headerSize == infoHeaderSize;
    const qint64 pixelOffset =
        qint64(header->headerSize) + 4 * qint64(*palette) + (masksBehindHeader ? bitFieldMasksSize : 0);
    if (pixelOffset > dib.size())
        return {};
    // Run-length data has no length fixed by the header, so only unpacked rows are measured.
    if (header->compression == uncompressed || header->compression == bitFields) {
        // Rows are padded to whole 4-byte words: width 180 at 24 bits gives (4320 + 31) / 32 * 4 =
        // 540 bytes.
        const qint64 rowBytes = (qint64(header->width) * header->bitCount + 31) / 32 * 4;
        if (pixelOffset + rowBytes * std::llabs(qint64(header->height)) > dib.size())
            return {};
    }
    QByteArray bmp("BM");
    bmp.reserve(fileHeaderSize + dib.size());
    // File header: total size, two reserved zero shorts, then the pixel offset counted from the
    // file's start, hence the extra 14 bytes.
    appendLong(bmp, std::uint32_t(fileHeaderSize + dib.size()));
    appendLong(bmp, 0);
    appendLong(bmp, std::uint32_t(fileHeaderSize + pixelOffset));
    bmp += dib;
    QBuffer buffer(&bmp);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

} // namespace tessarin::dwg
