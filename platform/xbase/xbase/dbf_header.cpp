/*
 * Reads and writes a DBF file's fixed 32-byte header and its 32-byte field descriptors, and lays
 * out the fields of a new table. parseDbfHeader fills a DbfHeader from the file's first bytes. It
 * checks each length against the bytes given and the file's size before it reads any descriptor.
 * encodeHeaderStart and encodeHeader write the same little-endian layout back, ending the
 * descriptors with 0x0D. layoutFields checks a structure for creation and sets the offsets,
 * lengths and version byte that encodeHeader then writes. sizeNamedByHead compares a fresh read of
 * the first 12 bytes with a parsed header.
 */
#include "xbase/dbf_header.h"

#include "core/cp1252.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tessarin::xbase {
namespace {

// Little-endian read of two bytes at `at`, and the caller keeps `at + 1` inside `b`: bytes 0x34,
// 0x12 give 0x1234.
std::uint16_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Two little-endian halves with the low one first: bytes 78 56 34 12 give 0x12345678.
std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(le16(b, at)) | (static_cast<std::uint32_t>(le16(b, at + 2)) << 16);
}

// Writes the low 16 bits of v little-endian; any higher bits are dropped.
void put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Accepts a name of 1 to 10 bytes that starts with a letter and goes on with letters, digits or
// underscores, as std::isalpha and std::isalnum judge each byte.
bool validFieldName(const std::string& name) {
    if (name.empty() || name.size() > 10 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

} // namespace

bool DbfHeader::hasMemo() const {
    return std::any_of(fields.begin(), fields.end(), [](const DbfField& f) { return f.info.type == 'M'; });
}

bool DbfHeader::fptMemo() const {
    return version == 0xF5 || version == 0x30 || version == 0x31 || version == 0x32;
}

std::string DbfHeader::driver() const {
    return fptMemo() || (flags & 0x01) ? "DBFCDX" : "DBFNTX";
}

Status parseDbfHeader(std::string_view bytes, std::uint64_t fileSize, DbfHeader& header) {
    if (bytes.size() < 32 || fileSize < 32)
        return Status::failure("Der Dateikopf ist unvollständig");
    header = DbfHeader{};
    header.version = static_cast<std::uint8_t>(bytes[0]);
    const int rawYear = static_cast<unsigned char>(bytes[1]);
    // Byte 1 is either an offset from 1900 or a two-digit year: 124 and 24 both give 2024, 95
    // gives 1995, and any value from 80 to 99 is read as the 1900s.
    header.year = rawYear >= 100 ? 1900 + rawYear : (rawYear < 80 ? 2000 + rawYear : 1900 + rawYear);
    header.month = static_cast<unsigned char>(bytes[2]);
    header.day = static_cast<unsigned char>(bytes[3]);
    header.recordCount = le32(bytes, 4);
    header.headerLength = le16(bytes, 8);
    header.recordLength = le16(bytes, 10);
    header.flags = static_cast<std::uint8_t>(bytes[28]);
    header.codePage = static_cast<std::uint8_t>(bytes[29]);

    // The header must hold at least the fixed part, one descriptor and the terminator (65 bytes),
    // and it may not be longer than the file. Only after this check is it sensible to demand that
    // many bytes in `bytes`.
    if (header.headerLength < 32 + 32 + 1 || header.headerLength > fileSize)
        return Status::failure("Die Kopflänge im Dateikopf ist ungültig");
    // A record needs at least the deleted flag plus one byte of data.
    if (header.recordLength < 2)
        return Status::failure("Die Satzlänge im Dateikopf ist ungültig");
    if (bytes.size() < header.headerLength)
        return Status::failure("Der Dateikopf ist unvollständig");

    int offset = 1;
    std::set<std::string> names;
    // Descriptors are read every 32 bytes until the 0x0D terminator, or until no whole descriptor
    // fits in the header length. A header with no terminator is therefore never read past its
    // stated length.
    for (std::size_t at = 32; at + 32 <= header.headerLength; at += 32) {
        if (static_cast<unsigned char>(bytes[at]) == 0x0D)
            break;
        std::string_view d = bytes.substr(at, 32);
        DbfField field;
        std::string_view rawName = d.substr(0, 11);
        // The name is cut at its first NUL within the 11 name bytes; when there is no NUL, all 11
        // bytes are kept.
        rawName = rawName.substr(0, std::min(rawName.find('\0'), rawName.size()));
        field.info.name = upperCp1252(rawName);
        while (!field.info.name.empty() && field.info.name.back() == ' ')
            field.info.name.pop_back();
        field.info.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
        int length = static_cast<unsigned char>(d[16]);
        int decimals = static_cast<unsigned char>(d[17]);
        // A character field of length 300 stores 44 in byte 16 and 1 in byte 17: 44 + 256 × 1 =
        // 300.
        if (field.info.type == 'C') {
            length += 256 * decimals; // long character fields keep the high byte here
            decimals = 0;
        }
        field.info.length = length;
        field.info.decimals = decimals;
        if (length <= 0)
            return Status::failure("Das Feld " + field.info.name + " hat die Länge 0");
        // Offsets start at 1, after the deleted-flag byte. Each field begins where the one before
        // it ended, so the check below stops at the first field that reaches past the record.
        field.offset = offset;
        offset += length;
        if (offset > header.recordLength)
            return Status::failure("Die Felder sind länger als die Satzlänge im Dateikopf");
        header.fields.push_back(std::move(field));
    }
    if (header.fields.empty())
        return Status::failure("Die Tabelle hat keine Felder");
    // The fields must fill the record exactly: fields of 10 and 8 bytes need a record length of
    // 19.
    if (offset != header.recordLength)
        return Status::failure("Die Satzlänge im Dateikopf passt nicht zu den Feldern");
    return Status::success();
}

// A mismatch in either length means the head describes another layout. The count times the record
// length is computed in 64 bits, so a large count cannot overflow.
std::optional<std::uint64_t> sizeNamedByHead(std::string_view head, const DbfHeader& header) {
    if (head.size() < 12 || le16(head, 8) != header.headerLength || le16(head, 10) != header.recordLength)
        return std::nullopt;
    return header.headerLength + std::uint64_t(le32(head, 4)) * header.recordLength;
}

std::string encodeHeaderStart(const DbfHeader& header) {
    std::string b(32, '\0');
    b[0] = static_cast<char>(header.version);
    // Only these three version bytes write the year modulo 100. Every other version writes it as
    // an offset from 1900, clamped to one byte, so 2024 gives 24 or 124.
    const bool foxpro = header.version == 0xF5 || header.version == 0x30 || header.version == 0x31;
    b[1] = static_cast<char>(foxpro ? header.year % 100 : std::clamp(header.year - 1900, 0, 255));
    b[2] = static_cast<char>(header.month);
    b[3] = static_cast<char>(header.day);
    put32(b, 4, header.recordCount);
    put16(b, 8, header.headerLength);
    put16(b, 10, header.recordLength);
    b[28] = static_cast<char>(header.flags);
    b[29] = static_cast<char>(header.codePage);
    return b;
}

std::string encodeHeader(const DbfHeader& header) {
    std::string b = encodeHeaderStart(header);
    for (const DbfField& f : header.fields) {
        std::string d(32, '\0');
        // At most 10 name bytes are copied, and the rest of the 11-byte name area stays NUL, which
        // is where parseDbfHeader cuts the name.
        std::copy_n(f.info.name.begin(), std::min<std::size_t>(f.info.name.size(), 10), d.begin());
        d[11] = f.info.type;
        put32(d, 12, static_cast<std::uint32_t>(f.offset));
        // Character fields spread their length over bytes 16 and 17 the way parseDbfHeader reads
        // it back, so 300 is written as 44 and 1.
        if (f.info.type == 'C') {
            d[16] = static_cast<char>(f.info.length & 0xFF);
            d[17] = static_cast<char>((f.info.length >> 8) & 0xFF);
        } else {
            d[16] = static_cast<char>(f.info.length);
            d[17] = static_cast<char>(f.info.decimals);
        }
        b += d;
    }
    b += '\x0D';
    // Pads with NUL up to headerLength when that is larger, such as a parsed header with room to
    // spare; the string is never cut shorter.
    b.resize(std::max<std::size_t>(b.size(), header.headerLength), '\0');
    return b;
}

// The header's date, record count and flags are kept. Only the fields, both lengths, the version
// and the code page are set here.
Status layoutFields(const Structure& structure, bool cdxDriver, DbfHeader& header) {
    if (structure.empty())
        return Status::failure("Die Tabelle braucht mindestens ein Feld");
    if (structure.size() > 2046)
        return Status::failure("Die Tabelle hat zu viele Felder");
    header.fields.clear();
    std::set<std::string> names;
    int offset = 1;
    for (const FieldInfo& in : structure) {
        FieldInfo f = in;
        f.name = upperCp1252(f.name);
        while (!f.name.empty() && f.name.back() == ' ')
            f.name.pop_back();
        // Blanks are removed at both ends before the name check, so " name " becomes NAME; the
        // error message quotes the name as it was given.
        while (!f.name.empty() && f.name.front() == ' ')
            f.name.erase(f.name.begin());
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
        if (!validFieldName(f.name))
            return Status::failure("Ungültiger Feldname \"" + in.name + "\"");
        // Duplicates are found after the names are normalized, so "name" and "NAME " collide.
        if (!names.insert(f.name).second)
            return Status::failure("Der Feldname " + f.name + " kommt zweimal vor");
        switch (f.type) {
        case 'C':
            if (f.length < 1 || f.length > 65535)
                return Status::failure("Ungültige Länge des Feldes " + f.name);
            f.decimals = 0;
            break;
        case 'N':
            // Numeric fields take 1 to 20 bytes. When there are decimals, two bytes stay free for
            // a digit and the point, so length 5 allows at most 3 decimals.
            if (f.length < 1 || f.length > 20 || f.decimals < 0 ||
                (f.decimals > 0 && f.decimals > f.length - 2))
                return Status::failure("Ungültige Länge des Feldes " + f.name);
            break;
        // Fixed-size types ignore whatever length and decimals were passed in.
        case 'D':
            f.length = 8;
            f.decimals = 0;
            break;
        case 'L':
            f.length = 1;
            f.decimals = 0;
            break;
        case 'M':
            f.length = 10;
            f.decimals = 0;
            break;
        default:
            return Status::failure(std::string("Ungültiger Feldtyp ") + f.type + " des Feldes " + f.name);
        }
        header.fields.push_back(DbfField{f, offset});
        offset += f.length;
        // offset already counts the deleted flag, so the record length it becomes fits the 16-bit
        // header field.
        if (offset > 65535)
            return Status::failure("Die Sätze wären länger als 65535 Zeichen");
    }
    header.recordLength = static_cast<std::uint16_t>(offset);
    // The header is the fixed part, one 32-byte descriptor per field and the terminator: 3 fields
    // give 32 + 96 + 1 = 129.
    header.headerLength = static_cast<std::uint16_t>(32 + 32 * header.fields.size() + 1);
    const bool memo = header.hasMemo();
    // The version byte decides what fptMemo and driver later report: 0xF5 for a memo table of the
    // CDX driver, 0x83 for other memo tables, and 0x03 when there are no memo fields.
    header.version = memo ? (cdxDriver ? 0xF5 : 0x83) : 0x03;
    header.codePage = 0x03;
    return Status::success();
}

} // namespace tessarin::xbase
