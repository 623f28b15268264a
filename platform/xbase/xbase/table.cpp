// Opening, creating and closing a table, and what its structure says.
#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "core/open_file_table.h"
#include "xbase/file_io.h"
#include "xbase/index_drivers.h"
#include "xbase/lock_table.h"
#include "xbase/table_impl.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace tessarin::xbase {
namespace {

// True when the extension, dot included, holds at least one ASCII capital: "KUNDEN.Dbf" counts as
// upper, "kunden.dbf" does not.
bool upperExtension(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    return std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Picks the capital form when the given extension has any capital or there is none, else the small
// one: "Kunden.Dbf" with ".FPT"/".fpt" gives "Kunden.FPT", "kunden.dbf" gives "kunden.fpt".
std::filesystem::path withExtension(const std::filesystem::path& p, const char* upper, const char* lower) {
    std::filesystem::path r = p;
    r.replace_extension(upperExtension(p) || !p.has_extension() ? upper : lower);
    return r;
}

// ".DBF" is added only where there is no extension at all: "kunden" becomes "kunden.DBF", while
// "kunden.dat" stays as given.
std::filesystem::path tablePath(const std::filesystem::path& given) {
    std::filesystem::path p = given;
    if (!p.has_extension())
        p += ".DBF";
    return p;
}

// An existing file found without regard to case wins, so that "KUNDEN.DBF" already on disk is
// reused for "kunden.dbf"; otherwise the path comes from resolvePath.
std::filesystem::path existingOrNew(const std::filesystem::path& p) {
    if (auto found = findExistingPath(p))
        return *found;
    return resolvePath(p);
}

// Matches "CDX" anywhere after upper-casing, so "dbfcdx" and "MyCdx" both select the CDX layout.
bool isCdxDriver(std::string_view driver) {
    return upperCp1252(driver).find("CDX") != std::string::npos;
}

// Written beside the target and then put in its place whole: replacing a
// file of that name, or (replace false) only where none exists.
Status writeNewFile(const std::filesystem::path& target, const std::string& bytes, bool replace,
                    bool& exists) {
    exists = false;
    std::filesystem::path temp = target;
    // The process number in the name keeps two processes from writing the same temporary file;
    // O_TRUNC below empties one this process left earlier.
    temp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Status::failure("Die Datei " + target.string() + " kann nicht angelegt werden");
    // fsync comes before any rename or link, so the target's name never leads to bytes not yet on
    // disk.
    const bool ok = writeAt(fd, bytes.data(), bytes.size(), 0) && ::fsync(fd) == 0;
    ::close(fd);
    const bool placed = ok && (replace ? ::rename(temp.c_str(), target.c_str()) == 0
                                       : ::link(temp.c_str(), target.c_str()) == 0);
    // errno is read at once, before unlink can change it; EEXIST from link is how createNew learns
    // that another file, even one made at the same moment, holds the name.
    exists = ok && !placed && !replace && errno == EEXIST;
    ::unlink(temp.c_str()); // after a rename there is nothing left to remove
    if (exists)
        return Status::failure("Die Datei " + target.string() + " gibt es schon");
    if (!placed)
        return Status::failure("Die Datei " + target.string() + " kann nicht geschrieben werden");
    return Status::success();
}

} // namespace

Status TableImpl::fail(const std::string& what) const {
    return Status::failure(what + " (" + path.string() + ")");
}

Status TableImpl::failWrite(const std::string& what) const {
    // errno must still hold the failing call's error when this is called, since systemErrorText
    // reads it here.
    return Status::failure(what + " (" + path.string() + "): " + systemErrorText(errno) + ".");
}

Status TableImpl::openFile(const std::filesystem::path& resolved, const OpenOptions& options) {
    path = resolved;
    // An empty driver means DBFNTX, and the name is kept in capitals so later comparisons ignore
    // case.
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
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, 32)), '\0');
    if (!readAt(fd, bytes.data(), bytes.size(), 0))
        return fail("Die Tabelle kann nicht gelesen werden");
    if (bytes.size() == 32) {
        // The header length is the little-endian 16-bit value at bytes 8 and 9: bytes 0x41 and
        // 0x01 give 0x141 = 321, so 289 more bytes are read from offset 32.
        const std::size_t headerLength =
            static_cast<unsigned char>(bytes[8]) |
            (static_cast<std::size_t>(static_cast<unsigned char>(bytes[9])) << 8);
        // Never more than the file holds, so a header length beyond a truncated file is left for
        // parseDbfHeader to judge rather than failing the read.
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
    // A new or blanked record starts as recordLength spaces, the deletion flag included.
    blank.assign(header.recordLength, ' ');
    // The file size, not the header, says how many records there are: a
    // program killed between writing a record and the header leaves the
    // header one short.
    count = countFromFileSize();
    if (shared && !readOnly)
        head.attach(fd, true);
    // Bit 0x01 of the header flags, the structural-index bit, chooses between the two FoxPro lock
    // schemes; NTX tables always use Clipper's.
    scheme = !cdx ? LockScheme::Clipper
                  : ((header.flags & 0x01) ? LockScheme::FoxStructural : LockScheme::FoxPlain);

    if (header.hasMemo()) {
        // On failure the caller, Table::open, runs closeFiles, so the table's descriptor and locks
        // do not outlive the failed open.
        Status st = openMemo();
        if (!st)
            return st;
    }

    if (cdx && (header.flags & 0x01)) {
        // A structural index named by the header but not found leaves the table without orders
        // here; structuralIndexPresent is what reports it.
        if (auto found = findExistingPath(structuralIndexName())) {
            Status st = Status::success();
            auto file = openCdxFile(*found, st, blockPool);
            // A link in its place is refused as for the table itself.
            std::error_code linkError;
            if (!file && std::filesystem::is_symlink(*found, linkError))
                return st;
            // A CDX that opens but holds no tags is treated like one that cannot be read.
            if (file && file->orders().empty())
                st = Status::failure("sie enthält keine Tags");
            // An unreadable one counts as missing, and is rebuilt where a
            // missing one is; but the table says that it had one, so its
            // orders are damaged until they are made anew.
            if (st) {
                (void)attachFile(std::move(file));
            } else {
                structuralDamage = Status::failure(
                    "Die strukturelle Indexdatei " + found->string() +
                    " ist beschädigt, ihre Aufträge müssen neu angelegt werden: " + st.message());
                // The open still succeeds; damagedOrderFound makes Table::open ignore the goTop
                // failure this damage causes.
                damagedOrderFound = true;
                damagedOrderText = structuralDamage.message();
            }
        }
    }
    return Status::success();
}

void TableImpl::dropRelations() {
    // Only the first entry for this table is removed from each child's parent list, matching one
    // entry per relation.
    for (Relation& r : relations) {
        auto& theirs = r.child->impl_->parents;
        auto it = std::find(theirs.begin(), theirs.end(), &self);
        if (it != theirs.end())
            theirs.erase(it);
    }
    relations.clear();
}

void TableImpl::closeFiles() {
    dropRelations();
    orders.clear();
    indexFiles.clear();
    memo.reset();
    head.detach();
    if (fd >= 0) {
        // Locks go before the descriptor is closed, while fd still names the file they were taken
        // on.
        LockTable::unlockAll(fd, this);
        OpenFileTable::close(fd);
        // fd = -1 makes close() and isOpen() see the table as closed, so a second close does
        // nothing.
        fd = -1;
    }
}

Table::Table(std::unique_ptr<TableImpl> impl) : impl_(std::move(impl)) {}

Table::~Table() {
    // A Table whose impl_ is null has nothing to close or detach.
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
    // Nobody is left to hear a failure here: callers who care close first.
    (void)close();
    // Also runs when close() returned at once on a table already closed, so children never keep a
    // pointer to this one.
    impl_->dropRelations();
}

std::unique_ptr<Table> Table::open(const std::filesystem::path& given, const OpenOptions& options,
                                   Status& status) {
    const std::filesystem::path wanted = tablePath(given);
    auto found = findExistingPath(wanted);
    if (!found) {
        status = Status::failure("Die Tabelle " + wanted.string() + " wurde nicht gefunden");
        return nullptr;
    }
    // The Table exists first because TableImpl is built with a reference to it.
    std::unique_ptr<Table> table(new Table(nullptr));
    table->impl_ = std::make_unique<TableImpl>(*table);
    status = table->impl_->openFile(*found, options);
    if (!status) {
        table->impl_->closeFiles();
        return nullptr;
    }
    // goTop positions the table on its first visible record; any failure other than a damaged
    // order makes the open fail, and the table's destructor closes its files.
    status = table->goTop();
    // A damaged order is reported by the moves that meet it, where its
    // rebuild is offered; it does not keep the table from opening.
    if (!status && table->impl_->damagedOrderFound)
        status = Status::success();
    if (!status)
        return nullptr;
    return table;
}

Status Table::create(const std::filesystem::path& given, const Structure& structure,
                     std::string_view driver) {
    bool exists = false;
    return createFile(given, structure, driver, true, exists);
}

Status Table::createNew(const std::filesystem::path& given, const Structure& structure,
                        std::string_view driver, bool& exists) {
    return createFile(given, structure, driver, false, exists);
}

Status Table::createFile(const std::filesystem::path& given, const Structure& structure,
                         std::string_view driver, bool replace, bool& exists) {
    exists = false;
    // The same default as openFile, so a table created and opened without naming a driver agree on
    // the memo type.
    const bool cdx = isCdxDriver(driver.empty() ? std::string_view("DBFNTX") : driver);
    DbfHeader header;
    Status st = layoutFields(structure, cdx, header);
    if (!st)
        return st;
    stampToday(header);
    header.recordCount = 0;
    // Resolved case-insensitively, so an existing file differing only in case is the one replaced
    // or found to exist.
    const std::filesystem::path target = existingOrNew(tablePath(given));
    if (OpenFileTable::isInUse(target))
        return Status::failure("Die Tabelle " + target.string() +
                               " wird verwendet und kann nicht neu angelegt werden");
    // Early answer for createNew; the link in writeNewFile still refuses a file that appears after
    // this test.
    if (!replace && std::filesystem::exists(target)) {
        exists = true;
        return Status::failure("Die Tabelle " + target.string() + " gibt es schon");
    }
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
    // A header with zero records followed by the 0x1A end marker, nothing else.
    return writeNewFile(target, encodeHeader(header) + '\x1A', replace, exists);
}

Status Table::close() {
    if (!impl_ || impl_->fd < 0)
        return Status::success();
    Status st = impl_->flush();
    // Held appends are taken back before endOrderUpdate and writeAppended, so their keys are never
    // written.
    if (!impl_->heldAppends.empty()) {
        // Their keys cannot go in now, nor ever once the table is closed.
        impl_->takeBackHeldAppends(impl_->heldAppends, false);
        impl_->heldAppends.clear();
    }
    // Each step runs even after an earlier one failed, but only the first failure is reported.
    if (Status held = impl_->endOrderUpdate(); st && !held)
        st = held;
    if (Status appended = impl_->writeAppended(); st && !appended)
        st = appended;
    if (!impl_->readOnly && impl_->headerDirty) {
        Status h = impl_->writeHeader();
        if (st)
            st = h;
    }
    // Files and locks are released whatever the steps above answered.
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
    // The name is upper-cased and trimmed of spaces at both ends before an exact compare: " kunde
    // " finds field KUNDE; no match gives -1.
    std::string wanted = upperCp1252(name);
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
    // The 0-based index plus one, so a missing field (-1) comes out as 0.
    return fieldIndex(name) + 1;
}

std::string Table::fieldName(int pos) const {
    // Positions are 1-based; 0, negatives and numbers past the last field give "".
    if (pos < 1 || pos > fieldCount())
        return {};
    return impl_->header.fields[pos - 1].info.name;
}

const FieldInfo& Table::fieldInfo(int index0) const {
    // index0 is 0-based and must lie in 0 to fieldCount() - 1; it is not checked here.
    return impl_->header.fields[index0].info;
}

} // namespace tessarin::xbase
