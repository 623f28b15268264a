// The index side of a table: attaching index files, choosing the controlling
// order, keeping every order in step with the records, building orders.
#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "core/file_rights.h"
#include "xbase/file_io.h"
#include "xbase/index_drivers.h"
#include "xbase/key_sort.h"
#include "xbase/large_array.h"
#include "xbase/lock_table.h"
#include "xbase/ntx_header.h"
#include "xbase/table.h"
#include "xbase/table_impl.h"

#include <array>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace tessarin::xbase {
namespace {

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool samePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    return lowerAscii(std::filesystem::absolute(a, ec).lexically_normal().string()) ==
           lowerAscii(std::filesystem::absolute(b, ec).lexically_normal().string());
}

// In shared use an order is built under the table's file lock, waited for
// like the engine's other locks: no other program can then change a record
// whose key the build has already read, or put a key into the file that the
// build is about to write over, both of which would leave a record out of the
// finished order.
class BuildLock {
public:
    explicit BuildLock(TableImpl& t) : t_(t) {}
    ~BuildLock() {
        if (!held_)
            return;
        t_.fileLocked = false;
        LockTable::unlock(t_.fd, &t_, t_.lockLayout().fileStart, t_.lockLayout().fileLength);
    }
    BuildLock(const BuildLock&) = delete;
    BuildLock& operator=(const BuildLock&) = delete;

    Status acquire() {
        if (!t_.shared || t_.fileLocked)
            return Status::success();
        const TableImpl::LockLayout layout = t_.lockLayout();
        if (!LockTable::lock(t_.fd, &t_, layout.fileStart, layout.fileLength, LockTable::Kind::Exclusive))
            return t_.fail("Die Tabelle ist von einem anderen Benutzer gesperrt; der Index kann nicht "
                           "aufgebaut werden");
        held_ = true;
        t_.fileLocked = true;
        t_.blocks.clear(); // the records as the lock found them
        return Status::success();
    }

private:
    TableImpl& t_;
    bool held_ = false;
};

} // namespace

Status TableImpl::attachFile(std::unique_ptr<IndexFile> file) {
    file->setExclusive(!shared);
    file->shareBlocks(blockPool);
    file->setFastRead(fastRead);
    std::vector<Order> added;
    for (IndexOrder* order : file->orders()) {
        Order o;
        o.file = file.get();
        o.order = order;
        o.key = std::make_shared<Expression>();
        Status st = o.key->compile(order->definition().keyExpression, self);
        if (!st)
            return Status::failure("Die Indexdatei " + file->path() + " ist unbrauchbar: " + st.message());
        setSlices(o);
        if (!order->definition().forExpression.empty()) {
            o.condition = std::make_shared<Expression>();
            st = o.condition->compile(order->definition().forExpression, self);
            if (!st)
                return Status::failure("Die Indexdatei " + file->path() +
                                       " ist unbrauchbar: " + st.message());
        }
        added.push_back(std::move(o));
    }
    const bool hadControlling = controlling >= 0;
    const std::size_t first = orders.size();
    orders.insert(orders.end(), added.begin(), added.end());
    indexFiles.push_back(std::move(file));
    if (!hadControlling && orders.size() > first)
        controlling = static_cast<int>(first);
    orderPositioned = false;
    return Status::success();
}

Status TableImpl::rebuildOrderList(const std::string& controllingTag) {
    const IndexFile* controllingFile = controlling >= 0 ? orders[controlling].file : nullptr;
    orders.clear();
    controlling = -1;
    std::vector<std::unique_ptr<IndexFile>> files;
    files.swap(indexFiles);
    Status result = Status::success();
    for (auto& file : files) {
        const IndexFile* raw = file.get();
        Status st = attachFile(std::move(file));
        if (!st)
            result = st;
        (void)raw;
    }
    controlling = -1;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        if (equalsIgnoreCase(orders[i].order->definition().tagName, controllingTag) &&
            (controllingFile == nullptr || orders[i].file == controllingFile)) {
            controlling = static_cast<int>(i);
            break;
        }
    }
    orderPositioned = false;
    return result;
}

namespace {

const std::array<unsigned char, 256>& upperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = upperCp1252(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

// Upper-cases n bytes: eight at a time while they are plain ASCII, where
// only a-z change, the others through the table.
void upperInto(const char* from, char* to, std::size_t n) {
    const auto& upper = upperTable();
    constexpr std::uint64_t kEach = 0x0101010101010101u;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, from + i, 8);
        if (x & (0x80 * kEach)) {
            for (std::size_t j = i; j < i + 8; ++j)
                to[j] = char(upper[static_cast<unsigned char>(from[j])]);
            continue;
        }
        // The high bit of each byte: at least 'a', and above 'z'; no byte
        // carries into the next, as every byte is below 0x80.
        const std::uint64_t fromA = x + (0x80 - 'a') * kEach;
        const std::uint64_t pastZ = x + (0x80 - 'z' - 1) * kEach;
        const std::uint64_t lower = fromA & ~pastZ & (0x80 * kEach);
        x -= lower >> 2; // 0x20 where a byte is a lower-case letter
        std::memcpy(to + i, &x, 8);
    }
    for (; i < n; ++i)
        to[i] = char(upper[static_cast<unsigned char>(from[i])]);
}

// The key of character fields only, as the expression would give it: the
// fields' bytes side by side (upper-cased where it says so), padded or cut
// to the key's length.
void fillSliceKey(const TableImpl::Order& o, const char* record, char* key, std::size_t length) {
    std::size_t at = 0;
    for (const TableImpl::Order::Slice& slice : o.slices) {
        if (at >= length)
            break;
        const std::size_t take = std::min(slice.length, length - at);
        const char* from = record + slice.offset;
        if (slice.upper)
            upperInto(from, key + at, take);
        else
            std::memcpy(key + at, from, take);
        at += take;
    }
    if (at < length)
        std::memset(key + at, ' ', length - at);
}

} // namespace

void TableImpl::computeKey(const Order& o, std::string& key, bool& included) {
    included = !o.condition || o.condition->isTrue(self);
    const OrderDefinition& d = o.order->definition();
    // A CDX tag learns its type from the first key encoded the long way.
    if (o.slices.empty() || d.keyType != KeyType::Character) {
        key = o.order->encodeKey(o.key->evaluateKey(self));
        return;
    }
    key.resize(std::size_t(d.keyLength));
    fillSliceKey(o, record.data(), key.data(), key.size());
}

bool TableImpl::matchesOrderEntry() {
    const Order& o = orders[controlling];
    const std::string_view entry = o.order->currentKey();
    const OrderDefinition& d = o.order->definition();
    if (o.slices.empty() || d.keyType != KeyType::Character || entry.size() != std::size_t(d.keyLength)) {
        bool included = false;
        computeKey(o, scratchKey, included);
        return included && scratchKey == entry;
    }
    // The key computeKey would build, compared as it is read from the record.
    if (o.condition && !o.condition->isTrue(self))
        return false;
    const auto& upper = upperTable();
    std::size_t at = 0;
    for (const Order::Slice& slice : o.slices) {
        const std::size_t take = std::min(slice.length, entry.size() - at);
        const char* from = record.data() + slice.offset;
        if (slice.upper) {
            for (std::size_t i = 0; i < take; ++i)
                if (char(upper[static_cast<unsigned char>(from[i])]) != entry[at + i])
                    return false;
        } else if (std::memcmp(from, entry.data() + at, take) != 0) {
            return false;
        }
        at += take;
    }
    return entry.find_first_not_of(' ', at) == std::string_view::npos;
}

bool TableImpl::orderChanges(const Order& o, std::string& newKey, std::string& oldKey, bool& newIn,
                             bool& oldIn) {
    newIn = oldIn = false;
    computeKey(o, newKey, newIn);
    if (!newRecord) {
        std::swap(record, original);
        computeKey(o, oldKey, oldIn);
        std::swap(record, original);
    }
    return oldIn != newIn || (newIn && oldKey != newKey);
}

Status TableImpl::holdChangedOrderFiles(std::vector<IndexFile*>& held) {
    held.clear();
    std::string& newKey = updateScratch.newKey;
    std::string& oldKey = updateScratch.oldKey;
    for (const Order& o : orders) {
        bool newIn = false, oldIn = false;
        if (!orderChanges(o, newKey, oldKey, newIn, oldIn) ||
            std::find(held.begin(), held.end(), o.file) != held.end())
            continue;
        if (Status st = o.file->beginUpdate(); !st) {
            // Nothing is changed when one of them cannot be had.
            for (IndexFile* file : held)
                (void)file->endUpdate();
            held.clear();
            return st;
        }
        held.push_back(o.file);
    }
    return Status::success();
}

Status TableImpl::releaseOrderFiles(std::vector<IndexFile*>& held) {
    Status result = Status::success();
    for (IndexFile* file : held)
        if (Status st = file->endUpdate(); !st && result)
            result = st;
    held.clear();
    return result;
}

Status TableImpl::updateOrders() {
    if (orders.empty())
        return Status::success();
    // Every file whose order changes is had before any key changes, so that
    // a file that cannot be had leaves every order as it was.
    std::vector<IndexFile*>& begun = updateScratch.begun;
    if (Status st = holdChangedOrderFiles(begun); !st)
        return st;
    std::string& newKey = updateScratch.newKey;
    std::string& oldKey = updateScratch.oldKey;
    Status result = Status::success();
    for (Order& o : orders) {
        bool newIn = false, oldIn = false;
        if (!orderChanges(o, newKey, oldKey, newIn, oldIn))
            continue;
        // A unique order holds only the first record of equal keys: the
        // record may never have been in it.
        if (oldIn && (!o.order->definition().unique || o.order->locate(oldKey, recno))) {
            Status st = o.order->removeKey(oldKey, recno);
            if (!st) {
                damagedOrderFound = true;
                if (result)
                    result = st;
            }
        }
        if (newIn) {
            Status st = o.order->insertKey(newKey, recno);
            if (!st && result)
                result = st;
        }
    }
    Status released = releaseOrderFiles(begun);
    orderPositioned = false;
    return result ? released : result;
}

Status TableImpl::collectEntries(const Order& o, std::vector<KeyEntry>& entries) {
    entries.clear();
    refreshCount();
    entries.reserve(count);
    const std::uint32_t saved = recno;
    Status result = Status::success();
    for (std::uint32_t r = 1; r <= count; ++r) {
        Status st = readRecord(r, record);
        if (!st) {
            result = st;
            break;
        }
        recno = r;
        std::string key;
        bool included = false;
        computeKey(o, key, included);
        if (included)
            entries.push_back(KeyEntry{std::move(key), r});
    }
    Status back = load(saved);
    return result ? back : result;
}

Status TableImpl::buildAll() {
    const std::string controllingTag =
        controlling >= 0 ? orders[controlling].order->definition().tagName : "";
    struct Job {
        IndexFile* file;
        OrderDefinition definition;
    };
    std::vector<Job> jobs;
    for (const Order& o : orders)
        jobs.push_back(Job{o.file, o.order->definition()});
    Status result = Status::success();
    for (const Job& job : jobs) {
        const Order* current = nullptr;
        for (const Order& o : orders)
            if (o.file == job.file && o.order->definition().tagName == job.definition.tagName)
                current = &o;
        if (!current)
            continue;
        Status st = buildFromRecords(*job.file, job.definition, *current);
        if (!st && result)
            result = st;
        st = rebuildOrderList(controllingTag);
        if (!st && result)
            result = st;
    }
    // The tags of a structural file that was lost are known to nobody here:
    // rebuilding what is attached does not bring them back.
    if (result && !structuralDamage)
        result = structuralDamage;
    if (result) {
        damagedOrderFound = false;
        damagedOrderText.clear();
    }
    return result;
}

std::string TableImpl::extensionLikeTable(std::string_view lowerExtension) const {
    const std::string ext = path.extension().string();
    const bool upper = !path.has_extension() ||
                       std::any_of(ext.begin(), ext.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return upper ? upperCp1252(lowerExtension) : std::string(lowerExtension);
}

std::filesystem::path TableImpl::structuralIndexName() const {
    std::filesystem::path p = path;
    return p.replace_extension(extensionLikeTable(".cdx"));
}

std::filesystem::path TableImpl::resolveIndexPath(const std::filesystem::path& given,
                                                  std::string_view tag) const {
    std::filesystem::path p = given;
    if (p.empty()) {
        p = cdx ? path.stem() : std::filesystem::path(std::string(tag));
    }
    if (!p.has_parent_path())
        p = path.parent_path() / p;
    if (!p.has_extension())
        p += extensionLikeTable(cdx ? ".cdx" : ".ntx");
    if (auto found = findExistingPath(p))
        return *found;
    return resolvePath(p);
}

void TableImpl::setStructuralFlag() {
    if (readOnly || (header.flags & 0x01))
        return;
    header.flags |= 0x01;
    const char flag = static_cast<char>(header.flags);
    if (::pwrite(fd, &flag, 1, 28) != 1)
        header.flags &= ~0x01;
}

// ---------------------------------------------------------------- Table

Status Table::setIndex(const std::filesystem::path& indexFile) {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    Status st = t.flush();
    if (!st)
        return st;
    const std::filesystem::path p = t.resolveIndexPath(indexFile, "");
    for (const auto& file : t.indexFiles)
        if (samePath(file->path(), p))
            return Status::success();
    if (!std::filesystem::exists(p))
        return Status::failure("Die Indexdatei " + p.string() + " wurde nicht gefunden");
    const std::string ext = lowerAscii(p.extension().string());
    std::unique_ptr<IndexFile> file =
        ext == ".cdx" ? openCdxFile(p, st, t.blockPool) : openNtxFile(p, st, t.blockPool);
    if (!file)
        return st ? Status::failure("Die Indexdatei " + p.string() + " kann nicht gelesen werden") : st;
    return t.attachFile(std::move(file));
}

Status Table::createIndex(const std::filesystem::path& indexFile, std::string_view keyExpression) {
    if (!isOpen())
        return Status::notOpen();
    const std::filesystem::path p = impl_->resolveIndexPath(indexFile, "");
    return createOrder(upperCp1252(p.stem().string()), p, keyExpression);
}

Status TableImpl::checkIndexTarget(const std::filesystem::path& p) const {
    // Names come from dictionary rows too: an index is written only as an
    // index file in the table's own folder, never over another kind of file
    // or somewhere else.
    const std::string ext = lowerAscii(p.extension().string());
    if (ext != ".ntx" && ext != ".cdx")
        return Status::failure("Der Indexname " + p.filename().string() +
                               " ist keine Indexdatei (.NTX oder .CDX) und wird nicht angelegt");
    if (!samePath(p.parent_path(), path.parent_path()))
        return Status::failure("Die Indexdatei " + p.string() + " liegt nicht im Ordner der Tabelle " +
                               path.string());
    return Status::success();
}

void TableImpl::setSlices(Order& o) const {
    o.slices.clear();
    std::vector<Expression::FieldSlice> slices;
    if (o.key->characterFieldSlices(self, slices))
        for (const Expression::FieldSlice& slice : slices) {
            const DbfField& f = header.fields[std::size_t(slice.field)];
            o.slices.push_back({std::size_t(f.offset), std::size_t(f.info.length), slice.upper});
        }
}

Status TableImpl::compileOrder(std::string_view keyExpression, std::string_view forExpression, Order& probe) {
    probe.key = std::make_shared<Expression>();
    Status st = probe.key->compile(keyExpression, self);
    if (st)
        setSlices(probe);
    if (!st || forExpression.empty())
        return st;
    probe.condition = std::make_shared<Expression>();
    return probe.condition->compile(forExpression, self);
}

Status TableImpl::describeKey(const Expression& key, std::string_view keyExpression, bool cdxFile,
                              OrderDefinition& definition) {
    // Type and length of the key: the expression on a blank record.
    std::string saved = record;
    record = blank;
    Status evalStatus = Status::success();
    Value sample = key.evaluateRaw(self, &evalStatus);
    record = std::move(saved);
    if (!evalStatus)
        return evalStatus;
    switch (sample.type()) {
    case ValueType::Text:
        definition.keyType = KeyType::Character;
        definition.keyLength = static_cast<int>(sample.text().size());
        break;
    case ValueType::Number:
        definition.keyType = KeyType::Numeric;
        definition.decimals = std::max(sample.decimals(), 0);
        definition.keyLength =
            cdxFile ? 8
                    : (sample.width() > 0 ? sample.width()
                                          : 10 + (definition.decimals ? definition.decimals + 1 : 0));
        break;
    case ValueType::Date:
        definition.keyType = KeyType::Date;
        definition.keyLength = 8;
        break;
    case ValueType::Logical:
        definition.keyType = KeyType::Logical;
        definition.keyLength = 1;
        break;
    case ValueType::Nil:
        return Status::failure("Der Schlüsselausdruck \"" + std::string(keyExpression) +
                               "\" hat keinen Wert");
    }
    if (definition.keyLength <= 0)
        return Status::failure("Der Schlüsselausdruck \"" + std::string(keyExpression) +
                               "\" ergibt einen leeren Schlüssel");
    return Status::success();
}

IndexFile* TableImpl::attachedFile(const std::filesystem::path& p) const {
    for (const auto& file : indexFiles)
        if (samePath(file->path(), p))
            return file.get();
    return nullptr;
}

Status TableImpl::detachFile(IndexFile* file, const std::string& controllingTag) {
    auto it =
        std::find_if(indexFiles.begin(), indexFiles.end(), [&](const auto& f) { return f.get() == file; });
    if (file == heldOrderFile)
        (void)endOrderUpdate();
    std::unique_ptr<IndexFile> old = std::move(*it);
    indexFiles.erase(it);
    return rebuildOrderList(controllingTag);
}

Status TableImpl::openTargetFile(const std::filesystem::path& p, bool cdxFile,
                                 const OrderDefinition& definition, std::unique_ptr<IndexFile>& created) {
    Status st = Status::success();
    // A link in the index file's place is replaced by the new file, never
    // written through: whatever it points at stays as it is.
    std::error_code linkError;
    if (std::filesystem::is_symlink(p, linkError) && !std::filesystem::remove(p, linkError))
        return Status::failure("Die Verknüpfung " + p.string() +
                               " kann nicht durch eine Indexdatei ersetzt werden: " + linkError.message());
    // A new index file belongs with the table: whoever may use the table
    // may use it, as with the one it may replace (the reorganisation
    // deletes index files for the tables to build them again).
    std::string rightsUnread;
    const FileRights tableRights = FileRights::accessOf(fd, rightsUnread);
    const FileRights* newFileRights = rightsUnread.empty() ? &tableRights : nullptr;
    if (cdxFile) {
        if (!std::filesystem::exists(p))
            created = cdxFileToBuild(p, definition, st, blockPool, newFileRights);
        else if (!(created = openCdxFile(p, st, blockPool)))
            created = createCdxFile(p, st); // one that cannot be read is made anew where it lies
    } else {
        created = ntxFileToBuild(p, definition, st, newFileRights);
    }
    if (!created)
        return st ? Status::failure("Die Indexdatei " + p.string() + " kann nicht angelegt werden") : st;
    return Status::success();
}

Status TableImpl::fillOrder(IndexFile& target, const OrderDefinition& definition, Order probe) {
    // Now that the order exists, its own encoding gives the keys.
    for (IndexOrder* o : target.orders())
        if (equalsIgnoreCase(o->definition().tagName, definition.tagName))
            probe.order = o;
    if (!probe.order)
        return Status::failure("Die Indexdatei " + target.path() + " hat den Auftrag " + definition.tagName +
                               " nicht angelegt");
    probe.file = &target;
    return buildFromRecords(target, definition, probe);
}

Status TableImpl::buildFromRecords(IndexFile& file, const OrderDefinition& definition, const Order& o) {
    auto* sortedBuilder = dynamic_cast<SortedKeyBuilder*>(&file);
    if (!sortedBuilder || o.slices.empty() || o.order->definition().keyType != KeyType::Character) {
        std::vector<KeyEntry> entries;
        Status st = collectEntries(o, entries);
        return st ? file.buildOrder(definition, std::move(entries)) : st;
    }
    // Keys copied from the records straight into the sort, no string of
    // their own; the records read from the file in large pieces, past the
    // block cache (what is pending was written by beginWrite, appends here).
    if (!appendBuffer.empty())
        if (Status st = writeAppended(); !st)
            return st;
    refreshCount();
    KeySort keys(sortedBuilder->keyOrderFor(definition), std::filesystem::path(file.path()).parent_path());
    const std::size_t keyLength = keys.order().keyLength;
    keys.reserve(count);
    const std::size_t length = header.recordLength;
    const std::uint64_t perRead = std::max<std::size_t>(1, kBuildIoBytes / length);
    LargeArray<char> chunk(perRead * length);
    const std::uint32_t saved = recno;
    Status st = Status::success();
    for (std::uint64_t first = 1; first <= count && !keys.failed(); first += perRead) {
        const std::uint64_t n = std::min<std::uint64_t>(perRead, count - first + 1);
        if (!readAt(fd, chunk.data(), n * length, header.headerLength + (first - 1) * length)) {
            st = fail("Satz " + std::to_string(first) + " kann nicht gelesen werden");
            break;
        }
        for (std::uint64_t j = 0; j < n; ++j) {
            const char* bytes = chunk.data() + j * length;
            const auto r = std::uint32_t(first + j);
            if (o.condition) {
                record.assign(bytes, length);
                recno = r;
                if (!o.condition->isTrue(self))
                    continue;
            }
            fillSliceKey(o, bytes, keys.addSlot(r), keyLength);
        }
    }
    Status back = load(saved);
    if (!st)
        return st;
    if (!back)
        return back;
    return sortedBuilder->buildOrderFromKeys(definition, keys);
}

void TableImpl::makeControlling(const IndexFile* file, std::string_view tagName) {
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (orders[i].file == file && equalsIgnoreCase(orders[i].order->definition().tagName, tagName))
            controlling = static_cast<int>(i);
}

Status Table::createOrder(std::string_view tagName, const std::filesystem::path& indexFile,
                          std::string_view keyExpression, std::string_view forExpression, bool unique,
                          bool descending) {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    Status st = t.beginWrite();
    if (!st)
        return st;
    TableImpl::Order probe;
    if (!(st = t.compileOrder(keyExpression, forExpression, probe)))
        return st;

    const std::filesystem::path p = t.resolveIndexPath(indexFile, tagName);
    if (!(st = t.checkIndexTarget(p)))
        return st;
    const bool cdxFile = lowerAscii(p.extension().string()) == ".cdx";
    OrderDefinition definition;
    if (!(st = t.describeKey(*probe.key, keyExpression, cdxFile, definition)))
        return st;
    definition.tagName = upperCp1252(cdxFile ? std::string(tagName) : p.stem().string());
    if (definition.tagName.empty())
        definition.tagName = upperCp1252(p.stem().string());
    definition.keyExpression = std::string(keyExpression);
    definition.forExpression = std::string(forExpression);
    definition.unique = unique;
    definition.descending = descending;

    BuildLock lock(t);
    if (!(st = lock.acquire()))
        return st;
    const std::string controllingTag =
        t.controlling >= 0 ? t.orders[t.controlling].order->definition().tagName : std::string();
    IndexFile* target = t.attachedFile(p);
    // An NTX is written anew through a file of its own: the open one stays
    // attached until the build is done, or for good when the build finds too
    // little room and leaves the file as it was.
    IndexFile* replaced = cdxFile ? nullptr : std::exchange(target, nullptr);
    if (replaced && replaced == t.heldOrderFile)
        (void)t.endOrderUpdate();
    std::unique_ptr<IndexFile> created;
    if (!target) {
        if (!(st = t.openTargetFile(p, cdxFile, definition, created)))
            return st;
        target = created.get();
    }
    // A CDX gets the (empty) tag first, so that the order exists to encode keys.
    // Both steps reach the file in one update: a reader of the file never
    // sees the tag without its keys.
    if (cdxFile && !(st = target->beginUpdate()))
        return st;
    if (!cdxFile || (st = target->buildOrder(definition, {})))
        st = t.fillOrder(*target, definition, probe);
    if (cdxFile) {
        const Status written = target->endUpdate();
        if (st)
            st = written;
    }
    if (!st && created && !cdxFile) {
        // A build that failed on a new file, or after it began to write over
        // the old one, leaves the file with its header marked for the build
        // alone: without its keys it is not left behind as an index. One
        // that found too little room left the old file as it was, and the
        // table keeps it.
        created.reset();
        std::error_code ec;
        if (std::filesystem::file_size(p, ec) <= kNtxPageSize && !ec) {
            if (replaced)
                (void)t.detachFile(replaced, controllingTag);
            std::filesystem::remove(p, ec);
        }
    }
    if (!st)
        return st;

    if (replaced)
        st = t.detachFile(replaced, controllingTag);
    if (created) {
        const Status attached = t.attachFile(std::move(created));
        if (st)
            st = attached;
    }
    Status rebuilt = t.rebuildOrderList(controllingTag);
    if (st)
        st = rebuilt;
    t.makeControlling(target, definition.tagName);
    if (cdxFile && equalsIgnoreCase(p.stem().string(), t.path.stem().string()) &&
        samePath(p.parent_path(), t.path.parent_path())) {
        t.setStructuralFlag();
        if (st)
            t.structuralDamage = Status::success(); // a structural file again, made anew
    }
    Status top = goTop();
    return st ? top : st;
}

Status Table::clearIndex() {
    if (!isOpen())
        return Status::notOpen();
    // A record that cannot be written keeps its orders: written later, its
    // keys must still reach them.
    Status st = impl_->flush();
    if (!st)
        return st;
    if (st = impl_->endOrderUpdate(); !st)
        return st;
    impl_->orders.clear();
    impl_->indexFiles.clear();
    impl_->controlling = -1;
    impl_->orderPositioned = false;
    return Status::success();
}

Status Table::setOrder(std::string_view tagName) {
    if (!isOpen())
        return Status::notOpen();
    if (tagName.empty())
        return setOrder(0);
    std::string wanted(tagName);
    while (!wanted.empty() && wanted.back() == ' ')
        wanted.pop_back();
    for (std::size_t i = 0; i < impl_->orders.size(); ++i) {
        if (equalsIgnoreCase(impl_->orders[i].order->definition().tagName, wanted)) {
            Status st = impl_->flush();
            impl_->controlling = static_cast<int>(i);
            impl_->orderPositioned = false;
            return st;
        }
    }
    return impl_->fail("Den Auftrag " + wanted + " gibt es nicht");
}

Status Table::setOrder(int number) {
    if (!isOpen())
        return Status::notOpen();
    if (number < 0 || number > static_cast<int>(impl_->orders.size()))
        return impl_->fail("Den Auftrag Nummer " + std::to_string(number) + " gibt es nicht");
    Status st = impl_->flush();
    impl_->controlling = number - 1;
    impl_->orderPositioned = false;
    return st;
}

std::string Table::orderName() const {
    if (!isOpen() || impl_->controlling < 0)
        return {};
    return impl_->orders[impl_->controlling].order->definition().tagName;
}

std::vector<std::string> Table::orderNames() const {
    std::vector<std::string> names;
    if (isOpen())
        for (const auto& o : impl_->orders)
            names.push_back(o.order->definition().tagName);
    return names;
}

IndexOrder* Table::controllingOrder() const {
    if (!isOpen() || impl_->controlling < 0)
        return nullptr;
    return impl_->orders[impl_->controlling].order;
}

std::vector<IndexFile*> Table::indexFiles() const {
    std::vector<IndexFile*> files;
    if (isOpen())
        for (const auto& f : impl_->indexFiles)
            files.push_back(f.get());
    return files;
}

Status Table::reindex() {
    if (!isOpen())
        return Status::notOpen();
    Status st = impl_->beginWrite();
    if (!st)
        return st;
    BuildLock lock(*impl_);
    if (!(st = lock.acquire()))
        return st;
    st = impl_->buildAll();
    if (st && impl_->header.recordCount != impl_->count)
        st = impl_->writeHeader(); // the count a kill left short
    Status top = goTop();
    return st ? top : st;
}

bool Table::orderDamaged() const {
    return impl_->damagedOrderFound;
}

const std::string& Table::orderDamage() const {
    return impl_->damagedOrderText;
}

Status Table::structuralIndexPresent() const {
    if (!isOpen() || !impl_->cdx || !(impl_->header.flags & 0x01))
        return Status::success();
    const std::filesystem::path p = impl_->structuralIndexName();
    if (findExistingPath(p))
        return Status::success();
    return Status::failure("Die strukturelle Indexdatei " + p.string() +
                           " fehlt, ihre Aufträge müssen neu angelegt werden.");
}

Status Table::orderKey(const IndexOrder& order, std::string& encodedKey, bool& included) const {
    for (const auto& o : impl_->orders)
        if (o.order == &order) {
            impl_->computeKey(o, encodedKey, included);
            return Status::success();
        }
    return impl_->fail("Der Auftrag gehört nicht zu dieser Tabelle");
}

} // namespace tessarin::xbase
