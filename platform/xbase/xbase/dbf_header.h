#pragma once
// The header and field descriptors of a DBF file: reading them from the
// file's first bytes (checking every length against the file, so that a
// damaged header gives an error and never an access out of bounds) and
// writing them as dBASE III, Clipper and FoxPro do.
#include "xbase/field_info.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

struct DbfField {
    FieldInfo info;
    int offset = 0; // within the record, after the deleted flag
};

struct TESSARIN_XBASE_EXPORT DbfHeader {
    std::uint8_t version = 0x03;
    int year = 0, month = 0, day = 0; // date of the last update
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::uint8_t flags = 0; // byte 28: 0x01 structural index
    std::uint8_t codePage = 0;
    std::vector<DbfField> fields;

    bool hasMemo() const;
    // Whether the memo file is an FPT (FoxPro) rather than a DBT.
    bool fptMemo() const;
    // The driver that made the table: FoxPro types and tables with a
    // structural index use "DBFCDX", the others "DBFNTX".
    std::string driver() const;
};

// Parses the header from the first bytes of the file (at least the header
// length, or all of a shorter file). `fileSize` is the whole file's size.
TESSARIN_XBASE_EXPORT Status parseDbfHeader(std::string_view bytes, std::uint64_t fileSize,
                                            DbfHeader& header);
// The bytes that a DBF file's first 12 bytes say the file holds at least:
// its header and every record the header counts. Nothing when they do not
// give the header and record lengths of `header`: another file, or one cut
// short within them.
std::optional<std::uint64_t> sizeNamedByHead(std::string_view head, const DbfHeader& header);
// The 32-byte fixed part with the given record count and date.
std::string encodeHeaderStart(const DbfHeader& header);
// The whole header: fixed part, descriptors, terminator.
std::string encodeHeader(const DbfHeader& header);
// Checks a structure for creation and lays it out; upper-cases the names.
Status layoutFields(const Structure& structure, bool cdxDriver, DbfHeader& header);

} // namespace tessarin::xbase
