// Appends and sharing: the record count from the file size, the header
// written under its lock, appends, record and file locks, copying records.
#include "core/clock.h"
#include "xbase/field_codec.h"
#include "xbase/file_io.h"
#include "xbase/lock_table.h"
#include "xbase/table_impl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <utility>

namespace tessarin::xbase {
namespace {

// Under the header's lock nobody else appends, so the lock of a record past
// the end is held only within another's lock of the whole table (a shared
// rebuild of its orders takes one): the table is what is locked.
constexpr const char* kTableLockedForTheNewRecord =
    "Die Tabelle ist gesperrt (von einem anderen Benutzer oder für den Neuaufbau ihrer Aufträge), der neue "
    "Satz kann nicht angefügt werden";

// A value carried into a field of another type, as far as that makes sense.
Value convertFor(const FieldInfo& target, const FieldInfo& source, const Value& v) {
    const char tt = target.type == 'M' ? 'C' : target.type;
    const char st = source.type == 'M' ? 'C' : source.type;
    if (tt == st || (tt == 'N' && v.isNumber()))
        return v;
    if (tt == 'C') {
        if (v.isNumber())
            return Value(formatNumber(v.number(), source.length, source.decimals));
        if (v.isDate())
            return Value(v.date().toDtos());
        if (v.isLogical())
            return Value(std::string(v.logical() ? "T" : "F"));
        return v.isText() ? v : Value();
    }
    if (tt == 'N' && v.isText())
        return Value(decodeNumber(v.text()));
    if (tt == 'D' && v.isText()) {
        auto d = XDate::fromDtos(v.text());
        return d ? Value(*d) : Value();
    }
    if (tt == 'L' && v.isText())
        return Value(!v.text().empty() && (v.text()[0] == 'T' || v.text()[0] == 'Y' || v.text()[0] == 't'));
    return Value();
}

Status copyRecords(Table& source, Table& target) {
    std::vector<std::pair<int, int>> pairs; // target pos, source pos
    for (int i = 1; i <= target.fieldCount(); ++i) {
        const int s = source.fieldPos(target.fieldName(i));
        if (s > 0)
            pairs.emplace_back(i, s);
    }
    const std::uint32_t saved = source.recNo();
    // Records appended while copying (the source may be the same file) are
    // not copied again.
    const std::uint32_t last = source.recCount();
    Status st = source.goTop();
    for (; st && !source.eof(); st = source.skip(1)) {
        if (source.recNo() > last)
            continue;
        st = target.append();
        if (!st)
            break;
        for (auto [t, s] : pairs) {
            Value v = convertFor(target.fieldInfo(t - 1), source.fieldInfo(s - 1), source.fieldGet(s));
            st = target.fieldPut(t, v);
            if (!st)
                break;
        }
        if (!st)
            break;
        if (source.deleted() && !(st = target.deleteRecord()))
            break;
    }
    Status committed = target.commit();
    Status back = source.goTo(saved);
    return !st ? st : !committed ? committed : back;
}

// Only date and count: the rest of the header is the writer's, keep it.
Status writeDateAndCount(TableImpl& t) {
    t.header.recordCount = t.count;
    stampToday(t.header);
    const std::string start = encodeHeaderStart(t.header);
    // Through the mapped first page where there is one: a store instead of a
    // system call, as every shared append writes it.
    if (!t.head.write(1, start.data() + 1, 7) && !writeAt(t.fd, start.data() + 1, 7, 1))
        return t.failWrite("Der Dateikopf kann nicht geschrieben werden");
    t.headerDirty = false;
    return Status::success();
}

// Records appended in shared use whose keys wait to go in together.
constexpr std::size_t kHeldAppendsAtMost = 256;

// After a lock is taken: records and index pages are read anew from the
// file, even in fast mode.
void lookAgain(TableImpl& t) {
    t.blocks.clear();
    for (auto& file : t.indexFiles)
        file->setFastRead(t.fastRead);
}

} // namespace

void stampToday(DbfHeader& header) {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::now());
    // Shared appends stamp every record: the local date is worked out again
    // only when the second has moved on.
    thread_local std::time_t stamped = -1;
    thread_local std::tm tm{};
    if (t != stamped) {
        tm = std::tm{};
        localtime_r(&t, &tm);
        stamped = t;
    }
    header.year = tm.tm_year + 1900;
    header.month = tm.tm_mon + 1;
    header.day = tm.tm_mday;
}

std::uint32_t TableImpl::countFromFileSize() const {
    return recordsIn(sizeOfFile(fd));
}

std::uint32_t TableImpl::recordsIn(std::uint64_t size) const {
    if (size <= header.headerLength || header.recordLength == 0)
        return 0;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>((size - header.headerLength) / header.recordLength, 0xFFFFFFFEull));
}

bool TableImpl::holdsWhatItCounts(std::uint32_t& records, std::uint32_t holding) {
    // The first bytes through the mapped page where there is one, and one
    // fstat: the look costs a shared append no system call more than it
    // made to learn the file's size.
    char first[12];
    struct stat st {};
    if (!(head.read(first, sizeof first) || readAt(fd, first, sizeof first, 0)) || ::fstat(fd, &st) != 0 ||
        st.st_nlink == 0)
        return false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const auto named = sizeNamedByHead(std::string_view(first, sizeof first), header);
    records = recordsIn(size);
    return named && size >= *named && records >= holding;
}

Status TableImpl::stillWhole(WriteLock lock, std::uint32_t& records, std::uint32_t holding) {
    if (holdsWhatItCounts(records, holding))
        return Status::success();
    if (lock == WriteLock::Record) {
        // Outside the header's lock the count may be another writer's,
        // caught between its header and its file's size (one taking back an
        // append lowers the count before it cuts the file): looked at again
        // under that lock, a file cut short stays cut short.
        const std::uint64_t headerLock = lockLayout().header;
        if (!LockTable::holds(fd, this, headerLock, 1) &&
            LockTable::lock(fd, this, headerLock, 1, LockTable::Kind::Exclusive)) {
            const bool whole = holdsWhatItCounts(records, holding);
            LockTable::unlock(fd, this, headerLock, 1);
            if (whole)
                return Status::success();
        }
    }
    blocks.clear();
    return Status::failure(
        "Die Tabelle " + path.string() +
        " wurde von einem anderen Programm gekürzt oder ersetzt und wird nicht beschrieben.");
}

void TableImpl::refreshCount() {
    if (shared)
        count = countFromFileSize();
}

Status TableImpl::writeHeader() {
    if (readOnly)
        return Status::success();
    if (Status st = writeAppended(); !st)
        return st;
    if (shared) {
        // Others append too: their records count, under the header lock.
        const std::uint64_t lock = lockLayout().header;
        const bool held = LockTable::holds(fd, this, lock, 1);
        if (!held && !LockTable::lock(fd, this, lock, 1, LockTable::Kind::Exclusive))
            return fail("Der Dateikopf ist gesperrt");
        // The file's size counts every record, those of others too; a
        // count kept from before may name one taken back since.
        std::uint32_t records = 0;
        Status st = stillWhole(WriteLock::Header, records);
        if (st) {
            count = records;
            st = writeDateAndCount(*this);
        }
        if (!held)
            LockTable::unlock(fd, this, lock, 1);
        return st;
    }
    return writeDateAndCount(*this);
}

bool TableImpl::holdsWriteLock(std::uint32_t n) const {
    return !shared || fileLocked || lockedRecords.count(n) > 0;
}

TableImpl::LockLayout TableImpl::lockLayout() const {
    // Clipper: beyond 1,000,000,000. FoxPro: below 0x7FFFFFFE when the table
    // has a structural index, else above 0x40000000 by record position.
    switch (scheme) {
    case LockScheme::Clipper:
        return {1000000000ull, 1000000001ull, 1000000000ull};
    case LockScheme::FoxStructural:
        return {0x7FFFFFFEull, 0x7FFFFFFEull - 0x07FFFFFFull, 0x07FFFFFFull};
    case LockScheme::FoxPlain:
        break;
    }
    return {0x40000000ull, 0x40000001ull, 0x3FFFFFFDull};
}

bool TableImpl::tableLockedElsewhere() const {
    return LockTable::heldWholeElsewhere(fd, this, lockLayout().fileStart, lockLayout().fileLength);
}

std::uint64_t TableImpl::recordLockOffset(std::uint32_t n) const {
    const std::uint64_t base = lockLayout().header;
    switch (scheme) {
    case LockScheme::Clipper:
        return base + n;
    case LockScheme::FoxStructural:
        return base - n;
    case LockScheme::FoxPlain:
        break;
    }
    return base + header.headerLength + std::uint64_t(n - 1) * header.recordLength;
}

std::uint32_t Table::recCount() const {
    impl_->refreshCount();
    return impl_->count;
}

Status Table::append() {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    // In shared use a new record not yet written goes to the file in one
    // write with the blank record after it, when nobody appended between.
    // A record with memo texts is written on its own, after them.
    const bool joinPrevious = t.shared && !t.readOnly && t.dirty && t.newRecord && t.pendingMemos.empty() &&
                              t.holdsWriteLock(t.recno);
    Status st = joinPrevious ? Status::success() : t.beginWrite();
    if (!st)
        return st;
    Status keys = Status::success();
    if (t.shared) {
        const std::uint64_t headerLock = t.lockLayout().header;
        if (!LockTable::lock(t.fd, &t, headerLock, 1, LockTable::Kind::Exclusive))
            return t.fail("Die Tabelle ist zum Anfügen gesperrt");
        std::uint32_t records = 0;
        if (st = t.stillWhole(TableImpl::WriteLock::Header, records); !st) {
            LockTable::unlock(t.fd, &t, headerLock, 1);
            return st;
        }
        t.blocks.clear();
        const std::uint32_t n = records + 1;
        const std::uint32_t previous = t.recno;
        if (joinPrevious && n != previous + 1) {
            // Another program appended meanwhile: the record is written on its own.
            LockTable::unlock(t.fd, &t, headerLock, 1);
            if (!(st = t.beginWrite()))
                return st;
            return append();
        }
        bool previousLocked = false;
        if (!t.fileLocked) {
            // The previous record keeps its lock until its keys are in.
            for (std::uint32_t r : t.lockedRecords) {
                if (joinPrevious && r == previous)
                    previousLocked = true;
                else
                    LockTable::unlock(t.fd, &t, t.recordLockOffset(r), 1);
            }
            t.lockedRecords.clear();
            if (!LockTable::tryLock(t.fd, &t, t.recordLockOffset(n), 1, LockTable::Kind::Exclusive)) {
                if (previousLocked)
                    t.lockedRecords.insert(previous);
                LockTable::unlock(t.fd, &t, headerLock, 1);
                return t.fail(kTableLockedForTheNewRecord);
            }
            t.lockedRecords.insert(n);
        }
        st = joinPrevious ? t.writeRecordBytes(previous, t.record, true, t.blank)
                          : t.writeRecordBytes(n, t.blank, true);
        if (!st)
            t.cutBackAfter(n - 1);
        if (st) {
            // The header lock held since the size was read: n is the count.
            t.count = n;
            st = writeDateAndCount(t);
        }
        LockTable::unlock(t.fd, &t, headerLock, 1);
        if (!st) {
            if (previousLocked)
                t.lockedRecords.insert(previous);
            return st;
        }
        if (joinPrevious) {
            // On the file now; its keys follow with those of the next appends,
            // and until then nobody else may change it.
            t.heldAppends.push_back({previous, t.record, previousLocked});
            t.headerDirty = true;
            t.dirty = false;
            t.newRecord = false;
        }
        t.recno = n;
    } else {
        t.count += 1;
        t.recno = t.count;
        t.pendingWrite = true;
        t.headerDirty = true;
    }
    t.record = t.blank;
    t.original = t.blank;
    t.atEof = false;
    t.atBof = false;
    t.dirty = true;
    t.newRecord = true;
    t.originalReadLocked = false;
    t.orderPositioned = false;
    if (t.heldAppends.size() >= kHeldAppendsAtMost)
        keys = t.addHeldKeys();
    t.afterMove();
    return keys;
}

Status Table::appendRecord(const std::vector<std::pair<int, Value>>& values) {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    Status st = t.beginWrite();
    if (!st)
        return st;
    // The whole record is made before anything is written.
    std::string record = t.blank;
    for (const auto& [pos, value] : values) {
        if (pos < 1 || pos > fieldCount())
            return t.fail("Es gibt kein Feld Nummer " + std::to_string(pos));
        const DbfField& f = t.header.fields[pos - 1];
        if (f.info.type == 'M')
            return t.fail("Das Memofeld " + f.info.name + " wird erst nach dem Anfügen beschrieben");
        if (Status encoded = encodeField(f.info, value, record.data() + f.offset); !encoded)
            return t.fail(encoded.message());
    }
    if (!t.shared) {
        if (!(st = append()))
            return st;
        t.record = std::move(record);
        return st;
    }
    // Whole or not at all: the index files are had before the record is
    // written, and the header's lock is held until its keys are in, so that a
    // record whose keys cannot go in is taken away again before anybody
    // appends behind it.
    t.record.swap(record);
    const bool wasNew = std::exchange(t.newRecord, true);
    std::vector<IndexFile*>& held = t.updateScratch.held;
    st = t.holdChangedOrderFiles(held);
    t.record.swap(record);
    t.newRecord = wasNew;
    if (!st)
        return st;
    const std::uint64_t headerLock = t.lockLayout().header;
    if (!LockTable::lock(t.fd, &t, headerLock, 1, LockTable::Kind::Exclusive)) {
        (void)t.releaseOrderFiles(held);
        return t.fail("Die Tabelle ist zum Anfügen gesperrt");
    }
    std::uint32_t records = 0;
    if (st = t.stillWhole(TableImpl::WriteLock::Header, records); !st) {
        LockTable::unlock(t.fd, &t, headerLock, 1);
        (void)t.releaseOrderFiles(held);
        return st;
    }
    t.blocks.clear();
    const std::uint32_t n = records + 1;
    // A file lock held elsewhere keeps this append out. With the index held
    // until its keys are written, another program that changes the record
    // waits for the index before it writes the record or a key: the
    // record's lock has done its work and goes with the header's.
    const bool ownLock = !t.fileLocked;
    if (ownLock && !LockTable::tryLock(t.fd, &t, t.recordLockOffset(n), 1, LockTable::Kind::Exclusive)) {
        LockTable::unlock(t.fd, &t, headerLock, 1);
        (void)t.releaseOrderFiles(held);
        return t.fail(kTableLockedForTheNewRecord);
    }
    st = t.writeRecordBytes(n, record, true);
    if (st) {
        t.count = n;
        st = writeDateAndCount(t);
    }
    if (st) {
        t.recno = n;
        t.record = std::move(record);
        t.original = t.record;
        t.atEof = false;
        t.atBof = false;
        t.newRecord = true;
        t.originalReadLocked = false;
        st = t.updateOrders();
        if (Status released = t.releaseOrderFiles(held); !released && st)
            st = released;
        if (!st)
            t.takeBackKeys();
        t.newRecord = false;
        if (!st)
            t.takeBackAppend(n);
    } else {
        (void)t.releaseOrderFiles(held);
        t.takeBackAppend(n);
    }
    std::vector<std::uint64_t> unlocks{headerLock};
    if (ownLock)
        unlocks.push_back(t.recordLockOffset(n));
    LockTable::unlockBytes(t.fd, &t, std::move(unlocks));
    t.afterMove();
    return st;
}

void TableImpl::takeBackKeys() {
    // Each index file writes its keys on its own: those written before
    // another failed go again. Where the key is missing (its file's write
    // failed), there is nothing to remove.
    for (const Order& o : orders) {
        bool included = false;
        computeKey(o, scratchKey, included);
        if (included)
            (void)o.order->removeKey(scratchKey, recno);
    }
}

void TableImpl::takeBackAppend(std::uint32_t n) {
    const std::uint64_t headerLock = lockLayout().header;
    const bool held = LockTable::holds(fd, this, headerLock, 1);
    const bool locked = held || LockTable::lock(fd, this, headerLock, 1, LockTable::Kind::Exclusive);
    std::uint32_t records = 0;
    if (locked && stillWhole(WriteLock::Header, records, n - 1)) {
        if (records <= n) {
            // Nobody appended behind record n. The header goes first: it
            // never counts a record the file no longer holds.
            count = n - 1;
            (void)writeDateAndCount(*this);
            cutBackAfter(n - 1);
        } else {
            std::string gone = blank;
            gone[0] = '*';
            (void)writeRecordBytes(n, gone, false);
        }
    }
    if (locked && !held)
        LockTable::unlock(fd, this, headerLock, 1);
    // The record's own lock, taken by append(), goes with it.
    if (lockedRecords.erase(n))
        LockTable::unlock(fd, this, recordLockOffset(n), 1);
    blocks.clear();
    loadPastEnd();
}

Status Table::beginOrderUpdate() {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    if (t.heldOrderFile)
        return t.fail("Der Index wird schon für eine Änderung gehalten");
    if (!t.shared || t.readOnly || t.controlling < 0)
        return Status::success();
    if (Status st = t.flush(); !st)
        return st;
    IndexFile* file = t.orders[t.controlling].file;
    if (Status st = file->beginUpdate(); !st)
        return st;
    t.heldOrderFile = file;
    return Status::success();
}

Status Table::endOrderUpdate() {
    return isOpen() ? impl_->endOrderUpdate() : Status::success();
}

Status TableImpl::endOrderUpdate() {
    IndexFile* file = std::exchange(heldOrderFile, nullptr);
    return file ? file->endUpdate() : Status::success();
}

Status TableImpl::addHeldKeys() {
    if (heldAppends.empty())
        return Status::success();
    // One update of each index file for all of them, every file or none: a
    // file that cannot be had now leaves the keys held for the next call,
    // so that no order gets them while another lacks them.
    std::vector<IndexFile*> begun;
    for (auto& file : indexFiles) {
        if (Status st = file->beginUpdate(); !st) {
            for (IndexFile* other : begun)
                (void)other->endUpdate();
            return st;
        }
        begun.push_back(file.get());
    }
    Status result = Status::success();
    std::vector<HeldAppend> held;
    held.swap(heldAppends);
    const std::uint32_t savedRecno = recno;
    const bool savedNew = newRecord;
    std::string savedRecord = std::move(record);
    std::string savedOriginal = std::move(original);
    for (HeldAppend& h : held) {
        recno = h.recno;
        record.swap(h.record);
        newRecord = true;
        if (Status st = updateOrders(); !st && result)
            result = st;
        record.swap(h.record);
    }
    recno = savedRecno;
    newRecord = savedNew;
    record = std::move(savedRecord);
    original = std::move(savedOriginal);
    for (IndexFile* file : begun)
        if (Status st = file->endUpdate(); !st && result)
            result = st;
    if (!result)
        takeBackHeldAppends(held, true); // a key that could not be written: none of them stays
    // Their keys are in, or they are gone: the locks append took go, unless
    // the caller has locked one of them since.
    std::vector<std::uint64_t> unlocks;
    unlocks.reserve(held.size());
    for (const HeldAppend& h : held)
        if (h.locked && !lockedRecords.count(h.recno))
            unlocks.push_back(recordLockOffset(h.recno));
    LockTable::unlockBytes(fd, this, std::move(unlocks));
    return result;
}

void TableImpl::takeBackHeldAppends(std::vector<HeldAppend>& held, bool keysTried) {
    // The last first, each then the file's last where nobody appended behind
    // it: the new record append() wrote after them, then theirs.
    std::vector<std::uint32_t> records;
    if (dirty && newRecord)
        records.push_back(recno);
    for (auto h = held.rbegin(); h != held.rend(); ++h)
        records.push_back(h->recno);
    if (keysTried) {
        for (HeldAppend& h : held) {
            recno = h.recno;
            record.swap(h.record);
            takeBackKeys();
            record.swap(h.record);
        }
    }
    for (std::uint32_t n : records)
        takeBackAppend(n);
    loadPastEnd();
}

void Table::setFastRead(bool on) {
    if (!isOpen() || impl_->fastRead == on)
        return;
    impl_->fastRead = on;
    impl_->blocks.clear();
    for (auto& file : impl_->indexFiles)
        file->setFastRead(on);
}

bool Table::fastRead() const {
    return isOpen() && impl_->fastRead;
}

Status Table::lockRecord(std::uint32_t recno) {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    t.lockRefusal = LockRefusal::None;
    if (Status st = t.addHeldKeys(); !st)
        return st;
    if (recno == 0)
        recno = t.recno;
    if (!t.shared || t.fileLocked || t.lockedRecords.count(recno))
        return Status::success();
    // Records are never taken away while the table is open shared: only a
    // record past those known needs a look at the file's size.
    if (recno < 1 || (recno > t.count && recno > recCount()))
        return t.fail("Satz " + std::to_string(recno) + " gibt es nicht");
    if (!LockTable::tryLock(t.fd, &t, t.recordLockOffset(recno), 1, LockTable::Kind::Exclusive)) {
        if (t.tableLockedElsewhere()) {
            t.lockRefusal = LockRefusal::TableHeld;
            return t.fail("Die Tabelle ist von einem anderen Benutzer gesperrt");
        }
        t.lockRefusal = LockRefusal::RecordHeld;
        return t.fail("Satz " + std::to_string(recno) + " ist von einem anderen Benutzer gesperrt");
    }
    t.lockedRecords.insert(recno);
    lookAgain(t);
    // Locked, the current record is read again: what another program wrote
    // before is what the caller now changes, and while the lock is held the
    // record as read is the one in the file.
    if (recno == t.recno && !t.dirty && !t.atEof) {
        Status st = t.load(recno);
        t.originalReadLocked = st.ok();
        return st;
    }
    return Status::success();
}

Status Table::lockFile() {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    t.lockRefusal = LockRefusal::None;
    if (Status st = t.addHeldKeys(); !st)
        return st;
    if (!t.shared || t.fileLocked)
        return Status::success();
    if (!LockTable::tryLock(t.fd, &t, t.lockLayout().fileStart, t.lockLayout().fileLength,
                            LockTable::Kind::Exclusive)) {
        // A record another is saving keeps the table's lock from us as well.
        if (t.tableLockedElsewhere()) {
            t.lockRefusal = LockRefusal::TableHeld;
            return t.fail("Die Tabelle ist von einem anderen Benutzer gesperrt");
        }
        t.lockRefusal = LockRefusal::RecordHeld;
        return t.fail("Ein Satz der Tabelle ist von einem anderen Benutzer gesperrt");
    }
    t.fileLocked = true;
    lookAgain(t); // what others wrote before counts from here on
    return Status::success();
}

Status Table::unlock(std::uint32_t recno) {
    if (!isOpen())
        return Status::success();
    TableImpl& t = *impl_;
    Status st = t.flush();
    if (!t.shared)
        return st;
    if (recno == 0 || recno == t.recno)
        t.originalReadLocked = false;
    if (recno == 0) {
        for (std::uint32_t r : t.lockedRecords)
            LockTable::unlock(t.fd, &t, t.recordLockOffset(r), 1);
        t.lockedRecords.clear();
        if (t.fileLocked)
            LockTable::unlock(t.fd, &t, t.lockLayout().fileStart, t.lockLayout().fileLength);
        t.fileLocked = false;
    } else if (t.lockedRecords.erase(recno)) {
        LockTable::unlock(t.fd, &t, t.recordLockOffset(recno), 1);
    }
    return st;
}

LockRefusal Table::lastLockRefusal() const {
    return isOpen() ? impl_->lockRefusal : LockRefusal::None;
}

bool Table::isRecordLocked(std::uint32_t recno) const {
    return isOpen() && (impl_->fileLocked || impl_->lockedRecords.count(recno) > 0);
}

bool Table::isFileLocked() const {
    return isOpen() && impl_->fileLocked;
}

Status Table::readAgain() {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    if (!t.shared || t.atEof || t.dirty)
        return Status::success();
    std::string inFile;
    if (Status st = t.readRecordFromFile(t.recno, inFile); !st)
        return st;
    t.record = inFile;
    t.original = std::move(inFile);
    t.originalReadLocked = t.lockedRecords.count(t.recno) > 0;
    return Status::success();
}

Status Table::copyTo(const std::filesystem::path& target, std::string_view driver) {
    if (!isOpen())
        return Status::notOpen();
    const std::string use = driver.empty() ? impl_->driver : std::string(driver);
    Status st = create(target, structure(), use);
    if (!st)
        return st;
    auto copy = open(target, OpenOptions{false, false, use}, st);
    if (!copy)
        return st;
    st = copyRecords(*this, *copy);
    Status c = copy->close();
    return st ? c : st;
}

Status Table::appendFrom(Table& source) {
    if (!isOpen() || !source.isOpen())
        return Status::notOpen();
    if (&source == this)
        return impl_->fail("Eine Tabelle kann nicht an sich selbst angefügt werden");
    if (impl_->readOnly)
        return impl_->fail("Die Tabelle ist schreibgeschützt geöffnet");
    return copyRecords(source, *this);
}

} // namespace tessarin::xbase
