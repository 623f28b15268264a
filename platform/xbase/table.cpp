/*
 * Implements Table over a DBF file, with TableImpl holding the descriptor, parsed header, current
 * record buffer and its original, record count, read-ahead cache, locks, orders, filter and
 * relations. Each movement (goTop, skip, goTo, seek) first flushes a pending change, then loads a
 * record through load, which sets recno and atEof, and finally calls afterMove to reposition child
 * tables. flush writes the record bytes and updates the orders; the header's date and count are
 * written at commit and close. Shared mode counts records from the file size and locks through
 * LockTable at offsets from lockLayout, while exclusive mode trusts its own count and reads ahead.
 */
#include "xbase/table.h"

#include "core/case_insensitive_path.h"
#include "core/clock.h"
#include "core/cp1252.h"
#include "core/open_file_table.h"
#include "xbase/field_codec.h"
#include "xbase/file_io.h"
#include "xbase/index_drivers.h"
#include "xbase/lock_table.h"
#include "xbase/table_impl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

namespace tessarin::xbase {
namespace {

// One setting for the whole process, read by visible() in every table.
std::atomic<bool> hideDeleted{false};
constexpr std::chrono::milliseconds headerLockWait{10000};
constexpr std::size_t readAheadBytes = 64 * 1024;

// Local calendar date of Clock::now(), with month and day counted from 1.
void today(int& year, int& month, int& day) {
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
}

bool upperExtension(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    return std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Example: "data.DBF" gives ".FPT", "data.dbf" gives ".fpt", and a path with no extension gives
// the upper-case one.
std::filesystem::path withExtension(const std::filesystem::path& p, const char* upper, const char* lower) {
    std::filesystem::path r = p;
    r.replace_extension(upperExtension(p) || !p.has_extension() ? upper : lower);
    return r;
}

std::filesystem::path tablePath(const std::filesystem::path& given) {
    std::filesystem::path p = given;
    // Only a path without an extension gets ".DBF"; "a.txt" stays as it is.
    if (!p.has_extension())
        p += ".DBF";
    return p;
}

std::filesystem::path existingOrNew(const std::filesystem::path& p) {
    if (auto found = findExistingPath(p))
        return *found;
    return resolvePath(p);
}

bool isCdxDriver(std::string_view driver) {
    return upperCp1252(driver).find("CDX") != std::string::npos;
}

// Writes to a temporary file named after the target and the process id, syncs it and renames it
// over the target, so the target holds either its old contents or all new bytes. The temporary
// file is removed on failure.
Status writeNewFile(const std::filesystem::path& target, const std::string& bytes) {
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Status::failure("Die Datei " + target.string() + " kann nicht angelegt werden");
    const bool ok = writeAt(fd, bytes.data(), bytes.size(), 0) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Status::failure("Die Datei " + target.string() + " kann nicht geschrieben werden");
    }
    return Status::success();
}

} // namespace

// ---------------------------------------------------------------- TableImpl

Status TableImpl::fail(const std::string& what) const {
    return Status::failure(what + " (" + path.string() + ")");
}

std::uint32_t TableImpl::countFromFileSize() const {
    const std::uint64_t size = sizeOfFile(fd);
    // Example: header length 200, record length 50, size 1201 gives 20; the trailing partial
    // bytes, such as the 0x1A end mark, are not counted.
    if (size <= header.headerLength || header.recordLength == 0)
        return 0;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>((size - header.headerLength) / header.recordLength, 0xFFFFFFFEull));
}

void TableImpl::refreshCount() {
    // In exclusive mode only this table appends, so its own count stays right.
    if (shared)
        count = countFromFileSize();
}

Status TableImpl::openFile(const std::filesystem::path& resolved, const OpenOptions& options) {
    path = resolved;
    // The default driver is DBFNTX; any name containing CDX selects the CDX handling.
    driver = upperCp1252(options.driver.empty() ? std::string("DBFNTX") : options.driver);
    cdx = isCdxDriver(driver);
    shared = options.shared;
    readOnly = options.readOnly;
    std::string error;
    fd = OpenFileTable::open(path,
                             readOnly ? OpenFileTable::Access::ReadOnly : OpenFileTable::Access::ReadWrite,
                             shared ? OpenFileTable::Share::Shared : OpenFileTable::Share::Exclusive, error);
    if (fd < 0)
        return Status::failure("Die Tabelle " + path.string() + " kann nicht geöffnet werden: " + error);

    const std::uint64_t size = sizeOfFile(fd);
    // At most 32 bytes first. Bytes 8–9 hold the little-endian header length, and the rest of the
    // header up to that length, or up to the file size, is read next.
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, 32)), '\0');
    if (!readAt(fd, bytes.data(), bytes.size(), 0))
        return fail("Die Tabelle kann nicht gelesen werden");
    if (bytes.size() == 32) {
        const std::size_t headerLength =
            static_cast<unsigned char>(bytes[8]) |
            (static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8);
        const std::size_t want = std::min<std::uint64_t>(headerLength, size);
        if (want > 32) {
            bytes.resize(want);
            if (!readAt(fd, bytes.data() + 32, want - 32, 32))
                return fail("Die Tabelle kann nicht gelesen werden");
        }
    }
    Status parsed = parseDbfHeader(bytes, size, header);
    if (!parsed)
        return Status::failure("Die Tabelle " + path.string() + " ist beschädigt: " + parsed.message());

    structure.clear();
    for (const DbfField& f : header.fields)
        structure.push_back(f.info);
    blank.assign(header.recordLength, ' ');
    const std::uint32_t fromSize = countFromFileSize();
    // Exclusive: the header's count, capped by the file size. Shared: the file size alone, since
    // other programs append.
    count = shared ? fromSize : std::min(header.recordCount, fromSize);
    // Header flag bit 0x01 selects FoxStructural for CDX tables; non-CDX tables always use the
    // Clipper scheme.
    scheme = !cdx ? LockScheme::Clipper
                  : ((header.flags & 0x01) ? LockScheme::FoxStructural : LockScheme::FoxPlain);

    if (header.hasMemo()) {
        MemoFile::Format format;
        // Fpt when the header says so; versions 0x83 and 0x8B get Dbt; otherwise the driver
        // decides.
        if (header.fptMemo())
            format = MemoFile::Format::Fpt;
        else if (header.version == 0x83 || header.version == 0x8B)
            format = MemoFile::Format::Dbt;
        else
            format = cdx ? MemoFile::Format::Fpt : MemoFile::Format::Dbt;
        std::filesystem::path memoPath = path;
        memoPath.replace_extension(format == MemoFile::Format::Fpt ? ".fpt" : ".dbt");
        auto found = findExistingPath(memoPath);
        // A table whose header names a memo file cannot be opened without that file.
        if (!found)
            return Status::failure("Die Memodatei " + memoPath.string() + " fehlt");
        Status st = Status::success();
        // The memo file is opened exclusive exactly when the table is.
        memo = MemoFile::open(*found, format, readOnly, !shared, st);
        if (!memo)
            return st;
    }

    // The structural index is looked for only when flag bit 0x01 is set. If it is missing or
    // unreadable, open still succeeds without it.
    if (cdx && (header.flags & 0x01)) {
        std::filesystem::path cdxPath = path;
        cdxPath.replace_extension(".cdx");
        if (auto found = findExistingPath(cdxPath)) {
            Status st = Status::success();
            auto file = openCdxFile(*found, st);
            if (file)
                attachFile(std::move(file)); // an unreadable one counts as missing
        }
    }
    return Status::success();
}

void TableImpl::dropRelations() {
    // Removes this table from each child's parents, so a child destroyed later does not touch this
    // table.
    for (Relation& r : relations) {
        auto& theirs = r.child->impl_->parents;
        auto it = std::find(theirs.begin(), theirs.end(), &self);
        if (it != theirs.end())
            theirs.erase(it);
    }
    relations.clear();
}

// Relations go first, then orders, index files and the memo file, and last this table's locks and
// descriptor.
void TableImpl::closeFiles() {
    dropRelations();
    orders.clear();
    indexFiles.clear();
    memo.reset();
    if (fd >= 0) {
        LockTable::unlockAll(fd, this);
        OpenFileTable::close(fd);
        fd = -1;
    }
}

Status TableImpl::writeHeader() {
    if (readOnly)
        return Status::success();
    if (shared) {
        // Others append too: their records count, under the header lock.
        const std::uint64_t lock = lockLayout().header;
        // append already holds the header lock when it calls this; it is then neither taken nor
        // released here.
        const bool held = LockTable::holds(fd, this, lock, 1);
        if (!held && !LockTable::lock(fd, this, lock, 1, LockTable::Kind::Exclusive, headerLockWait))
            return fail("Der Dateikopf ist gesperrt");
        // Taking the larger of the two counts keeps records appended by other programs.
        count = std::max(count, countFromFileSize());
        header.recordCount = count;
        today(header.year, header.month, header.day);
        const std::string start = encodeHeaderStart(header);
        const bool written = writeAt(fd, start.data() + 1, 7, 1);
        if (!held)
            LockTable::unlock(fd, this, lock, 1);
        if (!written)
            return fail("Der Dateikopf kann nicht geschrieben werden");
        headerDirty = false;
        return Status::success();
    }
    header.recordCount = count;
    today(header.year, header.month, header.day);
    const std::string start = encodeHeaderStart(header);
    // Only date and count: the rest of the header is the writer's, keep it.
    if (!writeAt(fd, start.data() + 1, 7, 1))
        return fail("Der Dateikopf kann nicht geschrieben werden");
    headerDirty = false;
    return Status::success();
}

Status TableImpl::readRecord(std::uint32_t n, std::string& into) {
    const std::size_t length = header.recordLength;
    into.resize(length);
    // Only exclusive mode caches; in shared mode each record is read from the file, since others
    // may change it.
    if (!shared) {
        if (n < cacheFirst || n >= cacheFirst + cacheCount) {
            // Read ahead only when reading on from the last block (or from the
            // top); a jump reads just its record.
            const bool sequential = n == cacheFirst + cacheCount || n == 1;
            const std::uint32_t want =
                sequential ? static_cast<std::uint32_t>(std::max<std::size_t>(1, readAheadBytes / length))
                           : 1;
            // load passes only n ≤ count, so count − n + 1 is at least 1.
            const std::uint32_t take = std::min(want, count - n + 1);
            cache.resize(static_cast<std::size_t>(take) * length);
            // Zeroed before the read, so a failed read leaves no stale records in the cache.
            cacheCount = 0;
            if (!readAt(fd, cache.data(), cache.size(), header.headerLength + std::uint64_t(n - 1) * length))
                return fail("Satz " + std::to_string(n) + " kann nicht gelesen werden");
            cacheFirst = n;
            cacheCount = take;
        }
        std::memcpy(into.data(), cache.data() + std::size_t(n - cacheFirst) * length, length);
        return Status::success();
    }
    if (!readAt(fd, into.data(), length, header.headerLength + std::uint64_t(n - 1) * length))
        return fail("Satz " + std::to_string(n) + " kann nicht gelesen werden");
    return Status::success();
}

Status TableImpl::load(std::uint32_t n) {
    dirty = false;
    newRecord = false;
    pendingWrite = false;
    orderPositioned = false;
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
        recno = count + 1;
        atEof = true;
        record = blank;
        original = blank;
        return st;
    }
    // n = 0 or past the count: at EOF with a blank record, recno = count + 1, and success.
    recno = count + 1;
    atEof = true;
    record = blank;
    original = blank;
    return Status::success();
}

Status TableImpl::writeRecordBytes(std::uint32_t n, const std::string& bytes, bool withEof) {
    const std::uint64_t offset = header.headerLength + std::uint64_t(n - 1) * header.recordLength;
    std::string out = bytes;
    // The 0x1A end mark follows the record when it is the last one.
    if (withEof)
        out += '\x1A';
    if (!writeAt(fd, out.data(), out.size(), offset))
        return fail("Satz " + std::to_string(n) + " kann nicht geschrieben werden");
    // Keeps the read-ahead cache in step with what was written, so later reads do not return the
    // old bytes.
    if (n >= cacheFirst && n < cacheFirst + cacheCount)
        std::memcpy(cache.data() + std::size_t(n - cacheFirst) * header.recordLength, bytes.data(),
                    bytes.size());
    return Status::success();
}

bool TableImpl::holdsWriteLock(std::uint32_t n) const {
    // An exclusive table counts every record as locked.
    return !shared || fileLocked || lockedRecords.count(n) > 0;
}

Status TableImpl::beginWrite() {
    if (readOnly)
        return fail("Die Tabelle ist schreibgeschützt geöffnet");
    return flush();
}

Status TableImpl::flush() {
    if (!dirty)
        return Status::success();
    // In read-only mode the pending change is dropped and the record restored, so the next move is
    // not blocked by it.
    if (readOnly) {
        dirty = false;
        record = original;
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
    if (shared && !newRecord && !orders.empty()) {
        // Another program may have changed the record since it was read: the
        // keys to replace are those of the record as it stands in the file.
        std::string onDisk;
        if (readRecord(recno, onDisk))
            original = std::move(onDisk);
    }
    // The end mark is written when an exclusive table writes its last record, for instance a
    // record just appended.
    Status st = writeRecordBytes(recno, record, !shared && recno == count);
    // Orders are updated only after the record bytes were written. A temporary lock is released
    // before either status is checked.
    Status indexStatus = st ? updateOrders() : Status::success();
    if (temporaryLock)
        LockTable::unlock(fd, this, recordLockOffset(recno), 1);
    if (!st)
        return st;
    headerDirty = true; // the date of the last change, written at commit and close
    dirty = false;
    newRecord = false;
    pendingWrite = false;
    original = record;
    // A failure from updating the orders is returned, but the record stays written and no longer
    // dirty.
    return indexStatus;
}

bool TableImpl::visible() const {
    // A '*' in the first byte marks a deleted record.
    if (hideDeleted.load(std::memory_order_relaxed) && !record.empty() && record[0] == '*')
        return false;
    if (filter && !filter(self))
        return false;
    return true;
}

Status TableImpl::naturalSeekVisible(std::uint32_t from, int direction) {
    std::int64_t r = from;
    for (;;) {
        // Ran off the top: go forward from record 1 to the first visible record and set BOF.
        if (r < 1) {
            Status st = naturalSeekVisible(1, +1);
            atBof = true;
            return st;
        }
        // In shared mode the count is refreshed before concluding that no record follows.
        if (r > count) {
            refreshCount();
            if (r > count)
                return load(count + 1);
        }
        Status st = load(static_cast<std::uint32_t>(r));
        if (!st)
            return st;
        // At EOF, load has already set the blank record, so the search stops.
        if (atEof || visible())
            return Status::success();
        r += direction;
    }
}

Status TableImpl::goToEnd(int direction) {
    Status st = flush();
    if (!st)
        return st;
    refreshCount();
    atBof = false;
    if (controlling >= 0) {
        Order& o = orders[controlling];
        o.file->refresh();
        // first() and last() return 0 for an empty order, which leads to EOF.
        const std::uint32_t r = direction > 0 ? o.order->first() : o.order->last();
        st = r ? orderSeekVisible(r, direction, direction > 0) : load(count + 1);
    } else {
        st = naturalSeekVisible(direction > 0 ? 1 : count, direction);
    }
    // When nothing is visible, the table is at both EOF and BOF.
    if (atEof)
        atBof = true;
    afterMove();
    return st;
}

Status TableImpl::orderSeekVisible(std::uint32_t r, int direction, bool bofAtTop) {
    IndexOrder* order = orders[controlling].order;
    // An order holds each record at most once; a walk longer than that is a
    // damaged index going round in a circle.
    std::uint64_t steps = 0;
    while (r != 0) {
        // Example: count 500 allows 2000 steps before the order is reported damaged.
        if (++steps > 2ull * count + 1000) {
            load(count + 1);
            return fail("Der Index " + order->definition().tagName + " ist beschädigt");
        }
        // The comma operator refreshes the count only when r lies past it; a record still past the
        // count is skipped, not loaded.
        if (r <= count || (refreshCount(), r <= count)) {
            Status st = load(r);
            if (!st)
                return st;
            if (visible()) {
                orderPositioned = true;
                return Status::success();
            }
        }
        r = direction > 0 ? order->next() : order->previous();
    }
    // Running off the bottom always ends at EOF; running off the top does so only when bofAtTop is
    // false.
    if (direction > 0 || !bofAtTop)
        return load(count + 1);
    // Ran off the top: stand on the first visible record with BOF set.
    std::uint32_t first = order->first();
    Status st = first ? orderSeekVisible(first, +1) : load(count + 1);
    atBof = true;
    return st;
}

Status TableImpl::ensureOrderCursor() {
    // Nothing to do when the order cursor already stands on the record or the table is at EOF.
    if (orderPositioned || atEof)
        return Status::success();
    std::string key;
    bool included = false;
    Status st = computeKey(orders[controlling], key, included);
    if (!st)
        return st;
    // locate puts the order's cursor on this key and record number, so next() and previous()
    // continue from the current record.
    if (included && orders[controlling].order->locate(key, recno)) {
        orderPositioned = true;
        return Status::success();
    }
    // skip takes this failure as the sign to reposition by key.
    return Status::failure("not in order");
}

void TableImpl::afterMove() {
    for (Relation& r : relations) {
        if (atEof) {
            // A parent at EOF puts each child at EOF too.
            r.child->goTo(r.child->recCount() + 1);
        } else {
            // Otherwise each child seeks the key its relation computes from the parent's current
            // record, with soft seek off.
            r.child->seek(r.key(self), false);
        }
    }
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

std::uint64_t TableImpl::recordLockOffset(std::uint32_t n) const {
    // Example: Clipper, record 5 gives 1000000005; FoxStructural, record 5 gives 0x7FFFFFFE − 5;
    // FoxPlain with header length 200 and record length 50, record 3 gives 0x40000000 + 200 + 100.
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

// ---------------------------------------------------------------- Table

Table::Table(std::unique_ptr<TableImpl> impl) : impl_(std::move(impl)) {}

// The parents' relations to this table are removed before close, so moving a parent never reaches
// this table's freed impl.
Table::~Table() {
    if (!impl_)
        return;
    // A parent must never follow a relation into a table that is gone.
    for (Table* parent : impl_->parents) {
        auto& relations = parent->impl_->relations;
        relations.erase(std::remove_if(relations.begin(), relations.end(),
                                       [this](const TableImpl::Relation& r) { return r.child == this; }),
                        relations.end());
    }
    impl_->parents.clear();
    close();
    impl_->dropRelations();
}

void Table::setDeletedHidden(bool hidden) {
    hideDeleted.store(hidden);
}

bool Table::deletedHidden() {
    return hideDeleted.load();
}

std::unique_ptr<Table> Table::open(const std::filesystem::path& given, const OpenOptions& options,
                                   Status& status) {
    const std::filesystem::path wanted = tablePath(given);
    auto found = findExistingPath(wanted);
    if (!found) {
        status = Status::failure("Die Tabelle " + wanted.string() + " wurde nicht gefunden");
        return nullptr;
    }
    // TableImpl is built with a reference to its Table, so the Table must exist first, with an
    // empty impl.
    std::unique_ptr<Table> table(new Table(nullptr));
    table->impl_ = std::make_unique<TableImpl>(*table);
    status = table->impl_->openFile(*found, options);
    if (!status) {
        table->impl_->closeFiles();
        return nullptr;
    }
    table->impl_->load(1);
    // An empty table starts at BOF; goTop then stands on the first visible record.
    table->impl_->atBof = table->impl_->count == 0;
    status = table->goTop();
    if (!status)
        return nullptr;
    return table;
}

Status Table::create(const std::filesystem::path& given, const Structure& structure,
                     std::string_view driver) {
    const bool cdx = isCdxDriver(driver.empty() ? std::string_view("DBFNTX") : driver);
    DbfHeader header;
    Status st = layoutFields(structure, cdx, header);
    if (!st)
        return st;
    today(header.year, header.month, header.day);
    header.recordCount = 0;
    const std::filesystem::path target = existingOrNew(tablePath(given));
    // A file currently open in this process is not overwritten.
    if (OpenFileTable::isInUse(target))
        return Status::failure("Die Tabelle " + target.string() +
                               " wird verwendet und kann nicht neu angelegt werden");
    std::filesystem::path memoPath;
    if (header.hasMemo()) {
        memoPath = existingOrNew(cdx ? withExtension(target, ".FPT", ".fpt")
                                     : withExtension(target, ".DBT", ".dbt"));
        if (OpenFileTable::isInUse(memoPath))
            return Status::failure("Die Memodatei " + memoPath.string() + " wird verwendet");
        st = MemoFile::create(memoPath, cdx ? MemoFile::Format::Fpt : MemoFile::Format::Dbt);
        if (!st)
            return st;
    }
    // A new table is its header followed by a 0x1A byte and no records.
    return writeNewFile(target, encodeHeader(header) + '\x1A');
}

Status Table::close() {
    if (!impl_ || impl_->fd < 0)
        return Status::success();
    Status st = impl_->flush();
    // The header is written only when a change, such as an append or a record write, marked it.
    if (!impl_->readOnly && impl_->headerDirty) {
        Status h = impl_->writeHeader();
        if (st)
            st = h;
    }
    impl_->closeFiles();
    return st;
}

bool Table::isOpen() const {
    return impl_ && impl_->fd >= 0;
}

const std::filesystem::path& Table::path() const {
    return impl_->path;
}

const std::string& Table::driver() const {
    return impl_->driver;
}

bool Table::isShared() const {
    return impl_->shared;
}

bool Table::isReadOnly() const {
    return impl_->readOnly;
}

const Structure& Table::structure() const {
    return impl_->structure;
}

int Table::fieldCount() const {
    return static_cast<int>(impl_->header.fields.size());
}

int Table::fieldIndex(std::string_view name) const {
    std::string wanted = upperCp1252(name);
    // Upper-cased and trimmed: " name " looks up "NAME".
    while (!wanted.empty() && wanted.back() == ' ')
        wanted.pop_back();
    while (!wanted.empty() && wanted.front() == ' ')
        wanted.erase(wanted.begin());
    const auto& fields = impl_->header.fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].info.name == wanted)
            return static_cast<int>(i);
    return -1;
}

int Table::fieldPos(std::string_view name) const {
    // An unknown name gives position 0.
    return fieldIndex(name) + 1;
}

std::string Table::fieldName(int pos) const {
    if (pos < 1 || pos > fieldCount())
        return {};
    return impl_->header.fields[pos - 1].info.name;
}

const FieldInfo& Table::fieldInfo(int index0) const {
    return impl_->header.fields[index0].info;
}

Status Table::goTop() {
    return isOpen() ? impl_->goToEnd(+1) : Status::failure("Die Tabelle ist nicht geöffnet");
}

Status Table::goBottom() {
    return isOpen() ? impl_->goToEnd(-1) : Status::failure("Die Tabelle ist nicht geöffnet");
}

Status Table::goTo(std::uint32_t recno) {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    Status st = impl_->flush();
    if (!st)
        return st;
    // The count is refreshed only for a record number past the known count.
    if (recno > impl_->count)
        impl_->refreshCount();
    impl_->atBof = false;
    st = impl_->load(recno);
    impl_->afterMove();
    return st;
}

Status Table::skip(long n) {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    Status st = impl_->flush();
    if (!st)
        return st;
    TableImpl& t = *impl_;
    if (n == 0) {
        // skip(0) reads the current record again, picking up what other programs wrote.
        st = t.atEof ? Status::success() : t.load(t.recno);
        t.afterMove();
        return st;
    }
    t.atBof = false;
    const int direction = n > 0 ? +1 : -1;
    long steps = n > 0 ? n : -n;
    if (t.controlling >= 0) {
        TableImpl::Order& o = t.orders[t.controlling];
        o.file->refresh();
        // Refreshing the index file may have moved the order's cursor, so it is placed again on
        // the next step.
        t.orderPositioned = false;
        while (steps-- > 0 && st) {
            std::uint32_t r;
            if (t.atEof) {
                // At EOF, forward stays put, and backward starts from the last entry of the order.
                if (direction > 0)
                    break;
                r = o.order->last();
                st = r ? t.orderSeekVisible(r, -1) : t.load(t.count + 1);
                continue;
            }
            if (t.ensureOrderCursor()) {
                r = direction > 0 ? o.order->next() : o.order->previous();
            } else {
                // The record is not in the order (FOR condition): go on from
                // where its key would stand.
                std::string key;
                bool included;
                // The record has no entry in the order. seek gives the first entry at or after its
                // key; going back, the step is that entry's previous, or the last entry when
                // nothing follows the key.
                t.computeKey(o, key, included);
                r = o.order->seek(key).recno;
                if (direction < 0)
                    r = r ? o.order->previous() : o.order->last();
            }
            st = t.orderSeekVisible(r, direction);
            if (t.atBof || t.atEof)
                break;
        }
    } else {
        while (steps-- > 0 && st) {
            if (t.atEof && direction > 0)
                break;
            // From EOF, a backward step starts at count. Stepping back from record 1 reaches
            // naturalSeekVisible(0), which stands on the first visible record with BOF set.
            const std::int64_t from = static_cast<std::int64_t>(t.atEof ? t.count + 1 : t.recno) + direction;
            st = t.naturalSeekVisible(static_cast<std::uint32_t>(std::max<std::int64_t>(from, 0)), direction);
            if (t.atBof || t.atEof)
                break;
        }
    }
    t.afterMove();
    return st;
}

bool Table::bof() const {
    return impl_->atBof;
}

bool Table::eof() const {
    return impl_->atEof;
}

std::uint32_t Table::recNo() const {
    return impl_->recno;
}

std::uint32_t Table::recCount() const {
    impl_->refreshCount();
    return impl_->count;
}

std::string_view Table::rawField(int index0) const {
    const DbfField& f = impl_->header.fields[index0];
    return std::string_view(impl_->record).substr(f.offset, f.info.length);
}

std::string Table::memoBytes(int index0) const {
    if (!impl_->memo)
        return {};
    // The read status is dropped: an unreadable memo yields empty text.
    const std::uint32_t block = decodeMemoBlock(rawField(index0));
    Status st = Status::success();
    return impl_->memo->read(block, st);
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
        return Status::failure("Die Tabelle ist nicht geöffnet");
    if (pos < 1 || pos > fieldCount())
        return impl_->fail("Es gibt kein Feld Nummer " + std::to_string(pos));
    if (impl_->readOnly)
        return impl_->fail("Die Tabelle ist schreibgeschützt geöffnet");
    if (impl_->atEof)
        return impl_->fail("Kein aktueller Satz");
    const DbfField& f = impl_->header.fields[pos - 1];
    char* out = impl_->record.data() + f.offset;
    if (f.info.type == 'M') {
        if (!impl_->memo)
            return impl_->fail("Die Memodatei fehlt");
        if (!value.isText() && !value.isNil())
            return impl_->fail("Falscher Datentyp für das Feld " + f.info.name);
        const std::string bytes = toCp1252(value.text());
        // The same text writes no new blocks, because write always appends.
        if (bytes == memoBytes(pos - 1))
            return Status::success(); // unchanged: no new blocks for the same text
        std::uint32_t block = 0;
        Status st = impl_->memo->write(bytes, block);
        if (!st)
            return st;
        // A 4-byte field holds the block number as little-endian binary. Otherwise it is decimal,
        // right-aligned in spaces: length 10 and block 42 give eight spaces then "42". Block 0, or
        // a number too long for the field, leaves it all spaces.
        if (f.info.length == 4) {
            for (int i = 0; i < 4; ++i)
                out[i] = static_cast<char>((block >> (8 * i)) & 0xFF);
        } else {
            const std::string text = block ? std::to_string(block) : std::string();
            std::memset(out, ' ', f.info.length);
            if (text.size() <= static_cast<std::size_t>(f.info.length))
                std::memcpy(out + f.info.length - text.size(), text.data(), text.size());
        }
    } else {
        Status st = encodeField(f.info, value, out);
        if (!st)
            return impl_->fail(st.message());
    }
    // The change reaches the file at the next flush, which any movement, commit or unlock
    // triggers.
    impl_->dirty = true;
    return Status::success();
}

Status Table::fieldPut(std::string_view name, const Value& value) {
    const int pos = fieldPos(name);
    if (pos == 0)
        return isOpen() ? impl_->fail("Es gibt kein Feld " + std::string(name))
                        : Status::failure("Die Tabelle ist nicht geöffnet");
    return fieldPut(pos, value);
}

Status Table::append() {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    TableImpl& t = *impl_;
    Status st = t.beginWrite();
    if (!st)
        return st;
    if (t.shared) {
        const std::uint64_t headerLock = t.lockLayout().header;
        // The header lock is held from choosing the new record number until it is written, so two
        // appenders never pick the same number.
        if (!LockTable::lock(t.fd, &t, headerLock, 1, LockTable::Kind::Exclusive, headerLockWait))
            return t.fail("Die Tabelle ist zum Anfügen gesperrt");
        const std::uint32_t n = t.countFromFileSize() + 1;
        // Without a file lock, all other record locks are given up and only the new record is
        // locked.
        if (!t.fileLocked) {
            for (std::uint32_t r : t.lockedRecords)
                LockTable::unlock(t.fd, &t, t.recordLockOffset(r), 1);
            t.lockedRecords.clear();
            if (!LockTable::tryLock(t.fd, &t, t.recordLockOffset(n), 1, LockTable::Kind::Exclusive)) {
                LockTable::unlock(t.fd, &t, headerLock, 1);
                return t.fail("Der neue Satz ist gesperrt");
            }
            t.lockedRecords.insert(n);
        }
        // The blank record and the end mark are written at once; writeHeader sees the header lock
        // already held.
        st = t.writeRecordBytes(n, t.blank, true);
        if (st) {
            t.count = n;
            st = t.writeHeader();
        }
        LockTable::unlock(t.fd, &t, headerLock, 1);
        if (!st)
            return st;
        t.recno = n;
    } else {
        // In exclusive mode the new record lives only in memory until flush writes it.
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
    // newRecord tells flush to add keys rather than replace those of the original.
    t.newRecord = true;
    t.orderPositioned = false;
    t.afterMove();
    return Status::success();
}

Status Table::setDeletedFlag(char flag) {
    if (!isOpen() || impl_->atEof)
        return Status::success();
    if (impl_->readOnly)
        return impl_->fail("Die Tabelle ist schreibgeschützt geöffnet");
    // Only a real change of the flag marks the record dirty.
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
        return Status::failure("Die Tabelle ist nicht geöffnet");
    Status st = impl_->flush();
    if (!st)
        return st;
    if (!impl_->readOnly) {
        if (impl_->headerDirty)
            st = impl_->writeHeader();
        ::fdatasync(impl_->fd);
        if (impl_->memo)
            impl_->memo->flush();
    }
    return st;
}

void Table::revert() {
    if (!isOpen() || !impl_->dirty)
        return;
    TableImpl& t = *impl_;
    t.record = t.original;
    t.dirty = t.newRecord; // a new record must still reach the file and its orders
}

Status Table::lockRecord(std::uint32_t recno) {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    TableImpl& t = *impl_;
    // 0 stands for the current record.
    if (recno == 0)
        recno = t.recno;
    // Exclusive mode, a file lock or a lock already held gives success without checking that the
    // record exists.
    if (!t.shared || t.fileLocked || t.lockedRecords.count(recno))
        return Status::success();
    if (recno < 1 || recno > recCount())
        return t.fail("Satz " + std::to_string(recno) + " gibt es nicht");
    if (!LockTable::tryLock(t.fd, &t, t.recordLockOffset(recno), 1, LockTable::Kind::Exclusive))
        return t.fail("Satz " + std::to_string(recno) + " ist von einem anderen Benutzer gesperrt");
    t.lockedRecords.insert(recno);
    // Locked, the current record is read again: what another program wrote
    // before is what the caller now changes.
    if (recno == t.recno && !t.dirty && !t.atEof)
        return t.load(recno);
    return Status::success();
}

Status Table::lockFile() {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    TableImpl& t = *impl_;
    if (!t.shared || t.fileLocked)
        return Status::success();
    if (!LockTable::tryLock(t.fd, &t, t.lockLayout().fileStart, t.lockLayout().fileLength,
                            LockTable::Kind::Exclusive))
        return t.fail("Die Tabelle ist von einem anderen Benutzer gesperrt");
    t.fileLocked = true;
    return Status::success();
}

Status Table::unlock(std::uint32_t recno) {
    if (!isOpen())
        return Status::success();
    TableImpl& t = *impl_;
    // Flushing first means a pending change is written while the lock is still held.
    Status st = t.flush();
    if (!t.shared)
        return st;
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

bool Table::isRecordLocked(std::uint32_t recno) const {
    return isOpen() && (impl_->fileLocked || impl_->lockedRecords.count(recno) > 0);
}

bool Table::isFileLocked() const {
    return isOpen() && impl_->fileLocked;
}

Status Table::setFilter(std::string_view condition) {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    auto expression = std::make_shared<Expression>();
    Status st = expression->compile(condition, *this);
    if (!st)
        return st;
    // The compiled expression is shared into the closure, so it lives as long as the filter.
    setFilter([expression](const Table& t) { return expression->isTrue(t); }, std::string(condition));
    return Status::success();
}

void Table::setFilter(std::function<bool(const Table&)> predicate, std::string text) {
    impl_->filter = std::move(predicate);
    impl_->filterText = std::move(text);
}

void Table::clearFilter() {
    impl_->filter = nullptr;
    impl_->filterText.clear();
}

const std::string& Table::filterText() const {
    return impl_->filterText;
}

bool Table::locate(const std::function<bool(const Table&)>& predicate) {
    // Goes through goTop and skip, so the filter, deleted hiding and controlling order apply; it
    // ends on the match or at EOF.
    for (Status st = goTop(); st && !eof(); st = skip(1))
        if (predicate(*this))
            return true;
    return false;
}

Status Table::locate(std::string_view condition, bool& found) {
    found = false;
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    Expression expression;
    Status st = expression.compile(condition, *this);
    if (!st)
        return st;
    found = locate([&](const Table& t) { return expression.isTrue(t); });
    return Status::success();
}

Status Table::count(std::uint32_t& result, std::string_view condition) {
    result = 0;
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    Expression expression;
    if (!condition.empty()) {
        Status st = expression.compile(condition, *this);
        if (!st)
            return st;
    }
    Status st = impl_->flush();
    if (!st)
        return st;
    const std::uint32_t saved = impl_->recno;
    const bool savedBof = impl_->atBof;
    impl_->refreshCount();
    // Counts in natural order regardless of the controlling order, then loads the saved record
    // again and restores BOF.
    for (std::uint32_t r = 1; r <= impl_->count; ++r) {
        st = impl_->load(r);
        if (!st)
            break;
        if (impl_->visible() && (expression.isEmpty() || expression.isTrue(*this)))
            ++result;
    }
    impl_->load(saved);
    impl_->atBof = savedBof;
    return st;
}

Status Table::pack() {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    TableImpl& t = *impl_;
    if (t.shared || t.readOnly)
        return t.fail("Die Tabelle muss zum Packen exklusiv geöffnet sein");
    Status st = t.flush();
    if (!st)
        return st;
    std::string rec;
    std::uint32_t kept = 0;
    // Compacts in place: with records 1, 2 (deleted) and 3, record 3 is written to position 2 and
    // the count becomes 2.
    for (std::uint32_t r = 1; r <= t.count; ++r) {
        st = t.readRecord(r, rec);
        if (!st)
            return st;
        if (rec[0] == '*')
            continue;
        ++kept;
        if (kept != r) {
            st = t.writeRecordBytes(kept, rec, false);
            if (!st)
                return st;
        }
    }
    t.count = kept;
    t.cacheCount = 0;
    const std::uint64_t end = t.header.headerLength + std::uint64_t(kept) * t.header.recordLength;
    // The file is cut after the last kept record, and a new end mark is written there.
    if (::ftruncate(t.fd, static_cast<off_t>(end)) != 0 || !writeAt(t.fd, "\x1A", 1, end))
        return t.fail("Die Tabelle kann nicht gekürzt werden");
    st = t.writeHeader();
    if (!st)
        return st;
    // Every order is rebuilt from the records left.
    st = t.buildAll();
    Status top = goTop();
    return st ? top : st;
}

Status Table::zap() {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    TableImpl& t = *impl_;
    if (t.shared || t.readOnly)
        return t.fail("Die Tabelle muss zum Leeren exklusiv geöffnet sein");
    t.dirty = false;
    t.count = 0;
    t.cacheCount = 0;
    // The file keeps only its header plus a new end mark.
    if (::ftruncate(t.fd, t.header.headerLength) != 0 || !writeAt(t.fd, "\x1A", 1, t.header.headerLength))
        return t.fail("Die Tabelle kann nicht geleert werden");
    Status st = t.writeHeader();
    if (!st)
        return st;
    st = t.buildAll();
    Status top = goTop();
    return st ? top : st;
}

namespace {

// A value carried into a field of another type, as far as that makes sense.
Value convertFor(const FieldInfo& target, const FieldInfo& source, const Value& v) {
    // Memo fields are treated as character fields on both sides.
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
        // A newly appended record can be met anywhere in the controlling order, so it is skipped
        // rather than ending the loop.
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
        // The deleted mark is carried over to the new record.
        if (source.deleted())
            target.deleteRecord();
    }
    Status c = target.commit();
    // The source returns to the record it stood on before copying.
    source.goTo(saved);
    return st ? c : st;
}

} // namespace

Status Table::copyTo(const std::filesystem::path& target, std::string_view driver) {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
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
        return Status::failure("Die Tabelle ist nicht geöffnet");
    if (&source == this)
        return impl_->fail("Eine Tabelle kann nicht an sich selbst angefügt werden");
    if (impl_->readOnly)
        return impl_->fail("Die Tabelle ist schreibgeschützt geöffnet");
    return copyRecords(source, *this);
}

Status Table::setRelation(Table& child, std::string_view keyExpression) {
    if (!isOpen())
        return Status::failure("Die Tabelle ist nicht geöffnet");
    auto expression = std::make_shared<Expression>();
    Status st = expression->compile(keyExpression, *this);
    if (!st)
        return st;
    setRelation(
        child, [expression](const Table& t) { return expression->evaluate(t); }, std::string(keyExpression));
    return Status::success();
}

void Table::setRelation(Table& child, std::function<Value(const Table&)> keyBlock, std::string text) {
    // The child records its parent for the destructor, and afterMove positions the child at once.
    impl_->relations.push_back(TableImpl::Relation{&child, std::move(keyBlock), std::move(text)});
    child.impl_->parents.push_back(this);
    impl_->afterMove();
}

void Table::clearRelations() {
    impl_->dropRelations();
}

bool Table::seek(const Value& key, bool softSeek) {
    switch (key.type()) {
    case ValueType::Text:
        return seekKey(KeyValue(toCp1252(key.text())), softSeek);
    case ValueType::Number:
        return seekKey(KeyValue(key.number()), softSeek);
    case ValueType::Date:
        return seekKey(KeyValue(key.date()), softSeek);
    case ValueType::Logical:
        return seekKey(KeyValue(key.logical()), softSeek);
    case ValueType::Nil:
        break;
    }
    // A Nil key seeks an empty text key.
    return seekKey(KeyValue(std::string()), softSeek);
}

bool Table::seekKey(const KeyValue& key, bool softSeek) {
    if (!isOpen())
        return false;
    TableImpl& t = *impl_;
    t.foundFlag = false;
    // A failed flush or no controlling order returns false, but the children are still
    // repositioned.
    if (!t.flush() || t.controlling < 0) {
        t.afterMove();
        return false;
    }
    TableImpl::Order& o = t.orders[t.controlling];
    o.file->refresh();
    t.refreshCount();
    t.atBof = false;
    const std::string wanted = o.order->encodeSeekKey(key);
    const SeekResult result = o.order->seek(wanted);
    // A seek that finds no entry at or after the key leaves the table at EOF.
    Status st = result.recno ? t.orderSeekVisible(result.recno, +1) : t.load(t.count + 1);
    bool found = false;
    if (st && !t.atEof) {
        std::string current;
        bool included = false;
        if (t.computeKey(o, current, included))
            found = current.compare(0, wanted.size(), wanted) == 0;
    }
    // A failed seek goes to EOF unless soft seek is on, which stays on the next record in order.
    if (!found && !softSeek)
        t.load(t.count + 1);
    t.foundFlag = found;
    t.afterMove();
    return found;
}

bool Table::found() const {
    return isOpen() && impl_->foundFlag;
}

} // namespace tessarin::xbase
