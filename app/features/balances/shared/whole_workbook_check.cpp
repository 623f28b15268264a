/*
 * Checks a written workbook as a zip archive held wholly in memory: isWholeWorkbook finds the end
 * record, walks the central directory entry by entry and passes each part to partIsWhole.
 * partIsWhole matches the part's local header, unpacks its data, compares size and CRC-32, and
 * parses XML parts to their end. ArchiveBytes reads fields little-endian and answers 0 outside the
 * bytes, so a cut-off file fails a signature test instead of reading past its end.
 */
#include "balances/shared/whole_workbook_check.h"

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstdint>
#include <optional>

namespace tessarin::balances {

namespace {

// Signatures and fixed record sizes of the zip format, and where a local header keeps the lengths
// of its name and its extra field.
constexpr quint32 endOfDirectorySignature = 0x06054b50;
constexpr quint32 directoryEntrySignature = 0x02014b50;
constexpr quint32 localHeaderSignature = 0x04034b50;
constexpr qsizetype endOfDirectorySize = 22;
constexpr qsizetype directoryEntrySize = 46;
constexpr qsizetype localHeaderSize = 30;
constexpr qsizetype localNameLengthAt = 26;
constexpr qsizetype localExtraLengthAt = 28;
constexpr qsizetype longestArchiveComment = 0xffff;
constexpr quint16 storedMethod = 0;
constexpr quint16 deflatedMethod = 8;

// The archive's bytes, read as its little-endian numbers.
class ArchiveBytes {
public:
    explicit ArchiveBytes(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype size() const { return bytes_.size(); }
    bool holds(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= bytes_.size() - length;
    }
    // Past the end every number reads 0, which no signature is.
    quint32 number(qint64 offset, int width) const {
        quint32 value = 0;
        // Bytes are taken from the highest address down, so the bytes 50 4B 05 06 read as
        // 0x06054b50; a field that does not fit stops the loop before its first step, and 0 comes
        // back.
        for (int i = width - 1; i >= 0 && holds(offset, width); --i)
            value = (value << 8) | quint8(bytes_.at(offset + i));
        return value;
    }
    quint32 word(qint64 offset) const { return number(offset, 4); }
    quint16 half(qint64 offset) const { return quint16(number(offset, 2)); }
    QByteArray slice(qint64 offset, qint64 length) const { return bytes_.mid(offset, length); }

private:
    // Only a reference is kept: the array must outlive this reader, as the bytes in
    // isWholeWorkbook do.
    const QByteArray& bytes_;
};

// One part as the archive's directory describes it.
struct Part {
    QByteArray name;
    quint16 method = 0;
    quint32 checksum = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 headerOffset = 0;
};

std::optional<qint64> endOfDirectory(const ArchiveBytes& archive) {
    // Searches backwards from the last place the 22-byte end record fits, over at most the longest
    // comment; in a 100-byte file it starts at 78.
    const qint64 last = archive.size() - endOfDirectorySize;
    for (qint64 at = last; at >= 0 && at >= last - longestArchiveComment; --at)
        if (archive.word(at) == endOfDirectorySignature)
            return at;
    return std::nullopt;
}

std::optional<QByteArray> unpacked(const Part& part, const QByteArray& packed) {
    if (part.method == storedMethod)
        return packed;
    if (part.method != deflatedMethod)
        return std::nullopt;
    QByteArray data(qsizetype(part.size), Qt::Uninitialized);
    z_stream stream{};
    // A negative window size selects raw deflate, the form zip stores, without a zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(data.data());
    stream.avail_out = uInt(data.size());
    const int result = inflate(&stream, Z_FINISH);
    // Whole only when the stream ended, gave exactly the announced size and used up every packed
    // byte.
    const bool whole = result == Z_STREAM_END && stream.total_out == part.size && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? std::optional<QByteArray>(data) : std::nullopt;
}

bool readsToItsEnd(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

bool partIsWhole(const ArchiveBytes& archive, const Part& part, qint64 directoryOffset) {
    const qint64 header = part.headerOffset;
    const qint64 nameLength = archive.half(header + localNameLengthAt);
    if (archive.word(header) != localHeaderSignature ||
        archive.slice(header + localHeaderSize, nameLength) != part.name)
        return false;
    // Data follows the 30-byte header, the name and the extra field: a header at 0 with the
    // 15-byte name xl/workbook.xml and no extra field starts its data at 45. The packed bytes must
    // then end before the directory begins.
    const qint64 data = header + localHeaderSize + nameLength + archive.half(header + localExtraLengthAt);
    if (!archive.holds(data, part.packedSize) || data + part.packedSize > directoryOffset)
        return false;
    const std::optional<QByteArray> content = unpacked(part, archive.slice(data, part.packedSize));
    if (!content || qint64(content->size()) != qint64(part.size) ||
        crc32(0, reinterpret_cast<const Bytef*>(content->constData()), uInt(content->size())) !=
            part.checksum)
        return false;
    // Only parts ending in .xml or .rels are parsed; the others pass on size and checksum alone.
    const bool isXml = part.name.endsWith(".xml") || part.name.endsWith(".rels");
    return !isXml || readsToItsEnd(*content);
}

} // namespace

bool isWholeWorkbook(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    const ArchiveBytes archive(bytes);
    const std::optional<qint64> end = endOfDirectory(archive);
    if (!end)
        return false;
    // End record fields: entries on this disk at 8, all entries at 10, directory size at 12,
    // directory offset at 16. Both counts must agree, and the directory must end where the end
    // record begins.
    const quint16 parts = archive.half(*end + 10);
    const qint64 directorySize = archive.word(*end + 12);
    const qint64 directoryOffset = archive.word(*end + 16);
    if (parts == 0 || archive.half(*end + 8) != parts || directoryOffset + directorySize != *end)
        return false;
    bool hasWorkbook = false;
    qint64 at = directoryOffset;
    for (int i = 0; i < parts; ++i) {
        if (!archive.holds(at, directoryEntrySize) || archive.word(at) != directoryEntrySignature)
            return false;
        Part part;
        part.method = archive.half(at + 10);
        part.checksum = archive.word(at + 16);
        part.packedSize = archive.word(at + 20);
        part.size = archive.word(at + 24);
        part.headerOffset = archive.word(at + 42);
        const qint64 nameLength = archive.half(at + 28);
        part.name = archive.slice(at + directoryEntrySize, nameLength);
        if (qint64(part.name.size()) != nameLength || !partIsWhole(archive, part, directoryOffset))
            return false;
        hasWorkbook = hasWorkbook || part.name == "xl/workbook.xml";
        // Each entry is 46 bytes plus its name, extra field and comment, whose lengths sit at 28,
        // 30 and 32.
        at += directoryEntrySize + nameLength + archive.half(at + 30) + archive.half(at + 32);
    }
    // After the last entry the walk must land exactly on the end record, and the archive must hold
    // xl/workbook.xml.
    return hasWorkbook && at == *end;
}

} // namespace tessarin::balances
