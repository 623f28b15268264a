#pragma once
// The inner state of an open Table: the file, its header, the record buffer,
// the memo file, the attached orders, filter, relations and locks. Private to
// the engine.
#include "xbase/dbf_header.h"
#include "xbase/expression.h"
#include "xbase/file_head.h"
#include "xbase/file_io.h"
#include "xbase/index_order.h"
#include "xbase/memo_file.h"
#include "xbase/order_damage.h"
#include "xbase/order_walk.h"
#include "xbase/table.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarin::xbase {

class OrderReadScope;

// Sets the date of the last change to today.
void stampToday(DbfHeader& header);

class TableImpl {
public:
    struct Order {
        IndexFile* file = nullptr;
        IndexOrder* order = nullptr;
        std::shared_ptr<Expression> key;
        std::shared_ptr<Expression> condition; // FOR; empty when none
        // A key of character fields only, copied from the record without
        // evaluating the expression; empty when the key has another form.
        struct Slice {
            std::size_t offset;
            std::size_t length;
            bool upper;
        };
        std::vector<Slice> slices;
    };
    struct Relation {
        Table* child = nullptr;
        std::function<Value(const Table&)> key;
        std::string text;
    };
    enum class LockScheme { Clipper, FoxStructural, FoxPlain };

    explicit TableImpl(Table& self) : self(self) {}

    Table& self;
    std::filesystem::path path;
    std::string driver;
    bool cdx = false;
    bool shared = true;
    bool readOnly = false;
    int fd = -1;
    // The header's first bytes, mapped to write in shared use, where every
    // append writes the date and the count.
    FileHead head;
    DbfHeader header;
    LockScheme scheme = LockScheme::Clipper;
    std::unique_ptr<MemoFile> memo;
    Structure structure;

    // Current record.
    std::uint32_t recno = 0;
    std::uint32_t count = 0; // records known; refreshed from the file size in shared use
    bool atBof = false;
    bool atEof = true;
    bool dirty = false;
    bool newRecord = false;    // appended, keys not yet in the orders
    bool pendingWrite = false; // appended in exclusive use, not yet on disk
    bool headerDirty = false;
    // The current record was read after this table had locked it: while the
    // lock lasts, nobody else has changed it since.
    bool originalReadLocked = false;
    std::string record;
    std::string original;
    std::string blank;

    // Records read in blocks: always in exclusive use; in shared use only in
    // fast mode, which lets a reader see others' changes late (at the latest
    // when the mode ends or a lock is taken). The blocks of the index files
    // share their pool, which bounds them all.
    std::shared_ptr<BlockPool> blockPool = std::make_shared<BlockPool>();
    BlockCache blocks{blockPool};
    bool fastRead = false;
    bool readingOn = false; // inside Table::readOn: blocks read anew for the call
    // Inside a seek, which lands anywhere in the table: the record is read
    // alone unless its block is worth reading (BlockCache::worthItsBlock);
    // records read in a walk come in blocks.
    bool seeking = false;
    // Exclusive use: records appended one after another are written
    // together, from appendFirst on; the file gets them before anything reads
    // or writes past appendFirst, and at commit and close.
    std::string appendBuffer;
    std::uint32_t appendFirst = 0;
    Status writeAppended();
    bool readsThroughBlocks() const { return !shared || fastRead || readingOn; }

    std::function<bool(const Table&)> filter;
    std::string filterText;

    std::vector<std::unique_ptr<IndexFile>> indexFiles;
    std::vector<Order> orders;
    int controlling = -1;
    bool orderPositioned = false;
    std::uint64_t positionGeneration = 0; // the controlling file's generation when positioned
    bool damagedOrderFound = false;       // until the orders are built anew
    std::string damagedOrderText;         // why, for those who did not see the move that found it
    OrderWalk walk;                       // the walk over the controlling order under way
    // Inside Table::readOn: the read of the controlling order's file that
    // serves the whole call. Its skips end and begin this one wherever a
    // skip alone would let writers in or look at the file as it is now.
    OrderReadScope* callRead = nullptr;
    // The structural CDX that the header names is there but holds no tags
    // or cannot be read: its orders are lost until they are created anew.
    Status structuralDamage = Status::success();
    bool foundFlag = false;

    std::vector<Relation> relations;
    std::vector<Table*> parents; // tables that hold a relation to this one
    void dropRelations();
    bool fileLocked = false;
    std::set<std::uint32_t> lockedRecords;
    LockRefusal lockRefusal = LockRefusal::None;
    // Whether another holder has the whole table locked, not only records.
    bool tableLockedElsewhere() const;
    // Shared use: records appended one after another are on the file at
    // once, their keys go into the orders together; until then each stays
    // locked (not as a lock of the caller's). Any other call but the next
    // append puts them in first, commit, unlock and close too.
    struct HeldAppend {
        std::uint32_t recno;
        std::string record;
        bool locked; // its own lock, taken by append
    };
    std::vector<HeldAppend> heldAppends;
    Status addHeldKeys();
    // Held appends whose keys cannot all go in are taken back, with the keys
    // they took (keysTried) and the new record append() wrote behind them.
    void takeBackHeldAppends(std::vector<HeldAppend>& held, bool keysTried);
    // The index file held through Table::beginOrderUpdate, or none.
    IndexFile* heldOrderFile = nullptr;
    Status endOrderUpdate();

    // Files and header.
    Status openFile(const std::filesystem::path& resolved, const OpenOptions& options);
    void closeFiles();
    Status writeHeader();
    // A shared append that was refused, or whose keys could not go in, is
    // taken away: under the header's lock (taken here when not held) record
    // n goes with the count, when it is the file's last; one that another
    // program appended behind stays, deleted and blank. A file cut short
    // meanwhile is left as it is. The table then stands past the end.
    void takeBackAppend(std::uint32_t n);
    // Before that: the current record's keys leave every order that took
    // them.
    void takeBackKeys();
    void refreshCount();
    std::uint32_t countFromFileSize() const;
    std::uint32_t recordsIn(std::uint64_t fileSize) const;
    // Before a shared write, under the lock the write takes: the file is
    // still the table opened here (it has a name, and its first bytes give
    // this table's header and record lengths) and holds every record the
    // header counts and record `holding` (0: none). A record's write that
    // finds fewer looks again under the header's lock, where nobody is
    // half-way through changing the count. Else the write is refused,
    // naming the table: another program cut the file or put another in its
    // place, and writing on would leave records without a header, or in a
    // file nobody finds. records: the whole records the file holds, from
    // the same look.
    enum class WriteLock { Header, Record };
    Status stillWhole(WriteLock lock, std::uint32_t& records, std::uint32_t holding = 0);
    // One look for that: whether the file holds the header's records and
    // record `holding`.
    bool holdsWhatItCounts(std::uint32_t& records, std::uint32_t holding);
    Status fail(const std::string& what) const;
    // The same for a write of the file that failed, naming what the system
    // said (a full disk, the limit on the size of the process's files).
    Status failWrite(const std::string& what) const;

    // Memo fields.
    Status openMemo();
    std::string memoText(const DbfField& f, Status& status) const;
    // Keeps the text for the record's write; memoText answers it meanwhile.
    Status putMemo(const DbfField& f, const Value& value);
    // The memo texts put since the record was read (field, text), stored
    // with the record: storeMemos writes them and sets their fields' blocks.
    std::vector<std::pair<int, std::string>> pendingMemos;
    Status storeMemos();

    // Records.
    Status readRecord(std::uint32_t n, std::string& into);
    // As the file holds it now, past any cached block.
    Status readRecordFromFile(std::uint32_t n, std::string& into);
    Status load(std::uint32_t n); // makes n current (or the phantom record past the end)
    void loadPastEnd();           // the blank record past the end is current
    Status flush();
    // The current record's write in each use, its memo texts and keys with it.
    Status writeSharedRecord();
    Status writeExclusiveRecord();
    void recordWritten();
    Status beginWrite(); // refuses read-only tables, writes what is pending
    // Writes bytes (and then more, the record after it) as record n on, in
    // one write, with the end-of-file mark after them when asked.
    Status writeRecordBytes(std::uint32_t n, std::string_view bytes, bool withEof,
                            std::string_view more = {});
    // After a write at the end that failed part-way (a full disk): the file
    // ends again after its first `records` records, with the end-of-file
    // mark behind them, as it did before the write.
    void cutBackAfter(std::uint32_t records);
    std::string writeBuffer; // kept between writes, so that a write takes no memory
    bool visible() const;

    // Navigation helpers.
    Status naturalSeekVisible(std::uint32_t from, int direction);
    // To the first (+1) or last (-1) visible record in the controlling order,
    // or in record order; at end of file with BOF set when none is visible.
    Status goToEnd(int direction);
    // From the controlling order's first (+1) or last (-1) entry on to the
    // first visible record, as orderSeekVisible goes on; an empty order ends
    // the walk there.
    Status orderSeekFromEnd(OrderReadScope& scope, int direction, bool bofAtTop);
    // From r on in the controlling order to the first visible record; past
    // the top it stands on the first record with BOF set (or, when bofAtTop
    // is false, at end of file, as going to the bottom of nothing does).
    Status orderSeekVisible(OrderReadScope& scope, std::uint32_t r, int direction, bool bofAtTop = true);
    // The record just loaded does not have the key of the entry that led to
    // it, read in the file's state entryGeneration: unless that was another
    // program's change in progress, the order is damaged. entryGone says
    // that the change took the entry away, so the walk passes the record
    // over here.
    Status recheckEntry(OrderReadScope& scope, std::uint64_t entryGeneration, bool& entryGone);
    Status loadAtRestWithIndex(OrderReadScope& scope, std::uint32_t r, bool wait, bool& busy);
    // Puts the order's cursor on the current record; inOrder is false when
    // the record does not belong to the order. An entry that does not match
    // its record fails: the order is damaged.
    Status ensureOrderCursor(bool& inOrder);
    // Stands past the end and says which order needs rebuilding.
    Status orderDamaged(OrderFault fault = OrderFault::WrongKey);
    // The controlling order's move answered no record: its end, or damage
    // the move ran into, answered as a damaged order is.
    Status orderEnd();
    // A walk over the whole order ended (endWalk, when one is under way):
    // every record it did not meet must be one another program is
    // appending right now.
    Status endWalk(OrderReadScope& scope);
    Status finishWalk(OrderReadScope& scope);
    void afterMove();

    // Locks.
    struct LockLayout {
        std::uint64_t header;    // one byte, held while appending
        std::uint64_t fileStart; // the file lock's range
        std::uint64_t fileLength;
    };
    LockLayout lockLayout() const;
    std::uint64_t recordLockOffset(std::uint32_t n) const;
    bool holdsWriteLock(std::uint32_t n) const;

    // Orders.
    Status attachFile(std::unique_ptr<IndexFile> file);
    Status rebuildOrderList(const std::string& controllingTag);
    Status updateOrders();
    // Whether the current record's change (or append) changes the order's
    // entry; the keys it has and had.
    bool orderChanges(const Order& o, std::string& newKey, std::string& oldKey, bool& newIn, bool& oldIn);
    // Takes the update of every index file whose order the current record's
    // change touches, all or none; releaseOrderFiles writes and ends them.
    Status holdChangedOrderFiles(std::vector<IndexFile*>& held);
    Status releaseOrderFiles(std::vector<IndexFile*>& held);
    struct {
        std::vector<IndexFile*> held; // by a whole-record append, from before its write until its keys are in
        std::vector<IndexFile*> begun;
        std::string newKey;
        std::string oldKey;
    } updateScratch;
    void computeKey(const Order& o, std::string& key, bool& included);
    // Whether the record just loaded is the one the order's entry describes.
    bool matchesOrderEntry();
    std::string scratchKey;
    Status collectEntries(const Order& o, std::vector<KeyEntry>& entries);
    // Builds the order of o in the file from every record.
    Status buildFromRecords(IndexFile& file, const OrderDefinition& definition, const Order& o);
    void setSlices(Order& o) const;
    Status buildAll();
    // The steps of creating an order.
    Status checkIndexTarget(const std::filesystem::path& p) const;
    Status compileOrder(std::string_view keyExpression, std::string_view forExpression, Order& probe);
    Status describeKey(const Expression& key, std::string_view keyExpression, bool cdxFile,
                       OrderDefinition& definition);
    IndexFile* attachedFile(const std::filesystem::path& p) const;
    Status detachFile(IndexFile* file, const std::string& controllingTag);
    // The file an order is written to: an existing CDX, or a new file.
    Status openTargetFile(const std::filesystem::path& p, bool cdxFile, const OrderDefinition& definition,
                          std::unique_ptr<IndexFile>& created);
    Status fillOrder(IndexFile& target, const OrderDefinition& definition, Order probe);
    void makeControlling(const IndexFile* file, std::string_view tagName);
    std::filesystem::path resolveIndexPath(const std::filesystem::path& given, std::string_view tag) const;
    // The extension (given in lower case) in the case of the table's own, as
    // companion files are named: found by name at the first look.
    std::string extensionLikeTable(std::string_view lowerExtension) const;
    // The structural CDX's name: the table's, with the extension in its case.
    std::filesystem::path structuralIndexName() const;
    void setStructuralFlag();
};

} // namespace tessarin::xbase
