// Packing: the records that are not deleted are written into a new file
// beside the table, which then takes the table's place whole, and the orders
// are built anew for it. Ended at any moment, a pack leaves the table as it
// was or packed, never a record twice. The memo file is not written: the
// records keep their memo blocks, and the texts of the records that went
// stay unused in it.
#include "core/open_file_table.h"
#include "xbase/file_io.h"
#include "xbase/lock_table.h"
#include "xbase/replacement_file.h"
#include "xbase/table_impl.h"

#include <algorithm>
#include <filesystem>

namespace tessarin::xbase {
namespace {

// Writes the records that are not deleted into `copy`, then the end mark,
// and last the table's header with the count and date of `packed`.
Status writePackedRecords(TableImpl& t, ReplacementFile& copy, DbfHeader& packed) {
    const std::size_t length = t.header.recordLength;
    const std::size_t perPiece = std::max<std::size_t>(1, kBuildIoBytes / length);
    std::string read(perPiece * length, '\0');
    std::string kept;
    kept.reserve(2 * perPiece * length + 1);
    std::uint64_t at = t.header.headerLength;
    packed = t.header;
    packed.recordCount = 0;
    for (std::uint64_t first = 1; first <= t.count; first += perPiece) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(perPiece, t.count - first + 1));
        if (!readAt(t.fd, read.data(), n * length, t.header.headerLength + (first - 1) * length))
            return Status::failure("Satz " + std::to_string(first) + " kann nicht gelesen werden");
        for (std::size_t j = 0; j < n; ++j) {
            if (read[j * length] == '*')
                continue;
            kept.append(read, j * length, length);
            ++packed.recordCount;
        }
        if (kept.size() >= perPiece * length) {
            if (Status st = copy.write(kept.data(), kept.size(), at); !st)
                return st;
            at += kept.size();
            kept.clear();
        }
    }
    kept += '\x1A';
    if (Status st = copy.write(kept.data(), kept.size(), at); !st)
        return st;
    // The header as the table has it (descriptors and all), with the new
    // count and date.
    std::string head(t.header.headerLength, '\0');
    if (!readAt(t.fd, head.data(), head.size(), 0))
        return Status::failure("Der Dateikopf kann nicht gelesen werden");
    stampToday(packed);
    head.replace(1, 7, encodeHeaderStart(packed), 1, 7);
    return copy.write(head.data(), head.size(), 0);
}

// A CDX file is marked and built again where its pages lie, and a limit on
// the size of the process's files below the file's size refuses a write at
// any place in it: such a pack is refused before it writes anything, rather
// than leaving the tags marked as damaged.
Status indexFilesWritableWhereTheyLie(const TableImpl& t) {
    if (!t.cdx)
        return Status::success();
    for (const auto& file : t.indexFiles) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file->path(), error);
        if (error)
            continue; // the marking names what is wrong with the file
        if (const int refused = sizeLimitErrorFor(size); refused != 0)
            return Status::failure("Die Indexdatei " + file->path() +
                                   " kann nicht geschrieben werden: " + systemErrorText(refused) + ".");
    }
    return Status::success();
}

// Builds every order anew; one that cannot be built stays marked for it,
// and the table says so at its next move.
Status buildOrders(TableImpl& t) {
    Status st = t.buildAll();
    if (!st) {
        t.damagedOrderFound = true;
        t.damagedOrderText = st.message();
    }
    return st;
}

// Puts the packed copy in the table's place. The orders read as damaged
// from before it gets there until they are built for it: a process ended
// in between leaves no order that leads to the wrong records. Where the
// copy does not get there, the orders are built again for the records as
// they are.
Status replaceByPacked(TableImpl& t, ReplacementFile& copy, const DbfHeader& packed) {
    Status st = copy.sync();
    if (st)
        st = copy.targetAsItWas();
    std::size_t marked = 0;
    for (; st && marked < t.indexFiles.size(); ++marked)
        st = t.indexFiles[marked]->markForRebuild();
    // Named only now, so that nothing is written while it has a name of its
    // own: a process ended at any write leaves no file beside the table.
    if (st)
        st = copy.open();
    int fd = -1;
    if (st)
        st = copy.replaceTarget(fd);
    if (!st) {
        if (marked > 0)
            (void)buildOrders(t); // the failure above is what the caller hears
        return st;
    }
    // The old file is gone with its last descriptor; it held no lock, as an
    // exclusive table takes none but the open's own.
    LockTable::unlockAll(t.fd, &t);
    OpenFileTable::close(t.fd);
    t.fd = fd;
    t.blocks.clear();
    t.header = packed;
    t.count = packed.recordCount;
    t.headerDirty = false;
    return Status::success();
}

} // namespace

Status Table::pack() {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    if (t.shared || t.readOnly)
        return t.fail("Die Tabelle muss zum Packen exklusiv geöffnet sein");
    Status st = t.flush();
    if (st)
        st = t.writeAppended();
    if (!st)
        return st;
    // What a pack ended before its copy took the table's place left.
    ReplacementFile::removeLeftBeside(t.path);
    {
        ReplacementFile copy(t.path, t.fd);
        DbfHeader packed;
        st = indexFilesWritableWhereTheyLie(t);
        if (st)
            st = copy.status();
        if (st)
            st = writePackedRecords(t, copy, packed);
        if (st)
            st = replaceByPacked(t, copy, packed);
        if (!st)
            return t.fail("Die Tabelle kann nicht gepackt werden: " + st.message());
    }
    st = buildOrders(t);
    Status top = goTop();
    return st ? top : st;
}

} // namespace tessarin::xbase
