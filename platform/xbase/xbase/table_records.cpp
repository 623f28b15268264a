// Records and fields: reading records (ahead in exclusive use), writing them
// with their keys, field access, the deleted mark, commit and zap.
#include "core/cp1252.h"
#include "xbase/field_codec.h"
#include "xbase/file_io.h"
#include "xbase/lock_table.h"
#include "xbase/table_impl.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {
Status TableImpl::readRecord(std::uint32_t n, std::string& into) {
    if (!appendBuffer.empty() && n >= appendFirst) {
        if (Status st = writeAppended(); !st)
            return st;
    }
    const std::size_t length = header.recordLength;
    const std::uint64_t offset = header.headerLength + std::uint64_t(n - 1) * length;
    const std::uint64_t tableBytes = header.headerLength + std::uint64_t(count) * length;
    if (!readsThroughBlocks() || (seeking && !blocks.worthItsBlock(offset, length, tableBytes)))
        return readRecordFromFile(n, into);
    into.resize(length);
    if (!blocks.read(fd, into.data(), length, offset))
        return fail("Satz " + std::to_string(n) + " kann nicht gelesen werden");
    return Status::success();
}

Status TableImpl::readRecordFromFile(std::uint32_t n, std::string& into) {
    const std::size_t length = header.recordLength;
    into.resize(length);
    if (!readAt(fd, into.data(), length, header.headerLength + std::uint64_t(n - 1) * length))
        return fail("Satz " + std::to_string(n) + " kann nicht gelesen werden");
    return Status::success();
}

Status TableImpl::load(std::uint32_t n) {
    dirty = false;
    pendingMemos.clear();
    newRecord = false;
    pendingWrite = false;
    orderPositioned = false;
    originalReadLocked = false;
    if (n >= 1 && n <= count) {
        Status st = readRecord(n, record);
        if (st) {
            recno = n;
            atEof = false;
            original = record;
            return st;
        }
        // Unreadable (the file shrank under us): stand past the end.
        count = std::min(count, n - 1);
        loadPastEnd();
        return st;
    }
    loadPastEnd();
    return Status::success();
}

void TableImpl::loadPastEnd() {
    dirty = false;
    pendingMemos.clear();
    newRecord = false;
    pendingWrite = false;
    orderPositioned = false;
    originalReadLocked = false;
    recno = count + 1;
    atEof = true;
    record = blank;
    original = blank;
}

namespace {

constexpr std::size_t appendBufferBytes = 256 * 1024;

} // namespace

Status TableImpl::writeAppended() {
    if (appendBuffer.empty())
        return Status::success();
    const std::uint64_t offset = header.headerLength + std::uint64_t(appendFirst - 1) * header.recordLength;
    appendBuffer += '\x1A';
    const bool written = writeAt(fd, appendBuffer.data(), appendBuffer.size(), offset);
    if (written)
        blocks.update(appendBuffer.data(), appendBuffer.size(), offset);
    const std::uint32_t first = appendFirst;
    appendBuffer.clear();
    if (!written) {
        // The write is taken back whole: the records end where they ended,
        // with the end mark behind them again.
        const Status failed = failWrite("Satz " + std::to_string(first) + " kann nicht geschrieben werden");
        count = std::min(count, first - 1);
        cutBackAfter(count);
        return failed;
    }
    return Status::success();
}

void TableImpl::cutBackAfter(std::uint32_t records) {
    // The byte after the records is written over in place rather than
    // past a file cut to them: on a full disk that needs no room.
    const std::uint64_t end = header.headerLength + std::uint64_t(records) * header.recordLength;
    const int error = errno;
    if (::ftruncate(fd, off_t(end + 1)) == 0)
        (void)writeAt(fd, "\x1A", 1, end);
    blocks.clear();
    errno = error;
}

Status TableImpl::writeRecordBytes(std::uint32_t n, std::string_view bytes, bool withEof,
                                   std::string_view more) {
    if (!appendBuffer.empty() && n >= appendFirst) {
        if (Status st = writeAppended(); !st)
            return st;
    }
    const std::uint64_t offset = header.headerLength + std::uint64_t(n - 1) * header.recordLength;
    writeBuffer.assign(bytes);
    writeBuffer.append(more);
    if (withEof)
        writeBuffer += '\x1A';
    if (!writeAt(fd, writeBuffer.data(), writeBuffer.size(), offset))
        return failWrite("Satz " + std::to_string(n) + " kann nicht geschrieben werden");
    blocks.update(writeBuffer.data(), writeBuffer.size(), offset);
    return Status::success();
}

Status TableImpl::beginWrite() {
    if (readOnly)
        return fail("Die Tabelle ist schreibgeschützt geöffnet");
    return flush();
}

Status TableImpl::flush() {
    if (!heldAppends.empty()) {
        if (Status st = addHeldKeys(); !st)
            return st;
    }
    if (!dirty)
        return Status::success();
    if (readOnly) {
        dirty = false;
        record = original;
        pendingMemos.clear();
        return fail("Die Tabelle ist schreibgeschützt geöffnet");
    }
    bool temporaryLock = false;
    if (!holdsWriteLock(recno)) {
        // Nobody may change a record another program has locked; take the
        // lock just for this write.
        if (!LockTable::tryLock(fd, this, recordLockOffset(recno), 1, LockTable::Kind::Exclusive))
            return fail("Satz " + std::to_string(recno) + " ist von einem anderen Benutzer gesperrt");
        temporaryLock = true;
    }
    const bool originalAsInFile = originalReadLocked && lockedRecords.count(recno) > 0;
    if (shared && !newRecord && !orders.empty() && !originalAsInFile) {
        // Another program may have changed the record since it was read: the
        // keys to replace are those of the record as it stands in the file.
        std::string onDisk;
        if (readRecordFromFile(recno, onDisk))
            original = std::move(onDisk);
    }
    const Status st = shared ? writeSharedRecord() : writeExclusiveRecord();
    if (temporaryLock)
        LockTable::unlock(fd, this, recordLockOffset(recno), 1);
    return st;
}

void TableImpl::recordWritten() {
    headerDirty = true; // the date of the last change, written at commit and close
    dirty = false;
    newRecord = false;
    pendingWrite = false;
    pendingMemos.clear();
    original = record;
}

Status TableImpl::writeExclusiveRecord() {
    const bool withMemos = !pendingMemos.empty();
    const std::string unstored = withMemos ? record : std::string();
    Status st = storeMemos();
    const std::size_t buffered = appendBuffer.size() / header.recordLength;
    if (st && newRecord && recno == count && recno == (buffered ? appendFirst + buffered : recno)) {
        // The next of a run of appends: written with the others.
        if (!buffered)
            appendFirst = recno;
        appendBuffer += record;
        if (appendBuffer.size() >= appendBufferBytes)
            st = writeAppended();
    } else if (st) {
        st = writeRecordBytes(recno, record, recno == count);
        // A new record of a table held alone was not in the file yet.
        if (!st && newRecord)
            cutBackAfter(recno - 1);
    }
    if (!st) {
        if (withMemos && record != unstored) {
            memo->takeBackLastWrite();
            record = unstored;
        }
        return st;
    }
    Status indexStatus = updateOrders();
    recordWritten();
    return indexStatus;
}

Status TableImpl::writeSharedRecord() {
    // Every index file whose order the record changes is had, and the
    // table's file looked at, before the first byte of the memo texts, the
    // record or its keys is written: an index file another program cut
    // short, replaced, deleted or moved away refuses the write before it
    // changes anything. A new record is whole or not at all: a key that
    // cannot be written takes it back with its memo texts and the keys
    // others took. The record's lock, held from before the index files are
    // had until the keys are in, keeps a seek under an order from taking a
    // record half-way changed for damage.
    std::vector<IndexFile*>& held = updateScratch.held;
    Status st = holdChangedOrderFiles(held);
    std::uint32_t records = 0;
    if (st)
        st = stillWhole(WriteLock::Record, records, recno);
    const std::string unstored = pendingMemos.empty() ? std::string() : record;
    if (st)
        st = storeMemos();
    const bool memosStored = st && !unstored.empty() && record != unstored;
    if (st)
        st = writeRecordBytes(recno, record, false);
    const bool keysTried = st.ok();
    if (keysTried)
        st = updateOrders();
    if (Status released = releaseOrderFiles(held); !released && st)
        st = released;
    if (st) {
        recordWritten();
        return st;
    }
    if (!newRecord) {
        if (keysTried) {
            // The record is in the file: what its keys lack is the order's damage.
            recordWritten();
        } else if (memosStored) {
            memo->takeBackLastWrite();
            record = unstored;
        }
        return st;
    }
    if (keysTried)
        takeBackKeys();
    if (memosStored)
        memo->takeBackLastWrite();
    takeBackAppend(recno);
    return st;
}

std::string_view Table::rawField(int index0) const {
    const DbfField& f = impl_->header.fields[index0];
    return std::string_view(impl_->record).substr(f.offset, f.info.length);
}

Value Table::fieldGet(int pos) const {
    if (!isOpen() || pos < 1 || pos > fieldCount())
        return Value();
    const FieldInfo& info = fieldInfo(pos - 1);
    if (info.type == 'M')
        return Value(fromCp1252(memoBytes(pos - 1)));
    return decodeField(info, rawField(pos - 1));
}

Value Table::fieldGet(std::string_view name) const {
    return fieldGet(fieldPos(name));
}

Status Table::fieldPut(int pos, const Value& value) {
    if (!isOpen())
        return Status::notOpen();
    if (pos < 1 || pos > fieldCount())
        return impl_->fail("Es gibt kein Feld Nummer " + std::to_string(pos));
    if (impl_->readOnly)
        return impl_->fail("Die Tabelle ist schreibgeschützt geöffnet");
    if (impl_->atEof)
        return impl_->fail("Kein aktueller Satz");
    const DbfField& f = impl_->header.fields[pos - 1];
    if (f.info.type == 'M')
        return impl_->putMemo(f, value);
    Status st = encodeField(f.info, value, impl_->record.data() + f.offset);
    if (!st)
        return impl_->fail(st.message());
    impl_->dirty = true;
    return Status::success();
}

Status Table::fieldPut(std::string_view name, const Value& value) {
    const int pos = fieldPos(name);
    if (pos == 0)
        return isOpen() ? impl_->fail("Es gibt kein Feld " + std::string(name)) : Status::notOpen();
    return fieldPut(pos, value);
}

Status Table::setDeletedFlag(char flag) {
    if (!isOpen() || impl_->atEof)
        return Status::success();
    if (impl_->readOnly)
        return impl_->fail("Die Tabelle ist schreibgeschützt geöffnet");
    if (impl_->record[0] != flag) {
        impl_->record[0] = flag;
        impl_->dirty = true;
    }
    return Status::success();
}

Status Table::deleteRecord() {
    return setDeletedFlag('*');
}

Status Table::recall() {
    return setDeletedFlag(' ');
}

bool Table::deleted() const {
    return isOpen() && !impl_->record.empty() && impl_->record[0] == '*';
}

Status Table::commit() {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    Status st = t.flush();
    if (!st || t.readOnly)
        return st;
    if (t.headerDirty && !(st = t.writeHeader()))
        return st;
    // The memo texts first: a record on the disk must never point at blocks
    // that are not.
    if (t.memo && !(st = t.memo->flush()))
        return st;
    if (::fdatasync(t.fd) != 0)
        return t.fail("Die Tabelle kann nicht auf die Platte geschrieben werden");
    return Status::success();
}

void Table::revert() {
    if (!isOpen() || !impl_->dirty)
        return;
    TableImpl& t = *impl_;
    t.record = t.original;
    t.pendingMemos.clear();
    t.dirty = t.newRecord; // a new record must still reach the file and its orders
}

Status Table::zap() {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    if (t.shared || t.readOnly)
        return t.fail("Die Tabelle muss zum Leeren exklusiv geöffnet sein");
    t.dirty = false;
    t.count = 0;
    t.blocks.clear();
    t.appendBuffer.clear();
    if (::ftruncate(t.fd, t.header.headerLength) != 0 || !writeAt(t.fd, "\x1A", 1, t.header.headerLength))
        return t.fail("Die Tabelle kann nicht geleert werden");
    Status st = t.writeHeader();
    if (!st)
        return st;
    st = t.buildAll();
    Status top = goTop();
    return st ? top : st;
}

} // namespace tessarin::xbase
