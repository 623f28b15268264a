#pragma once
// One open dBASE table (.DBF with its .DBT or .FPT memo file and its index
// files): navigation in record or index order, field access, append, delete,
// filters, orders, relations, locks and the shared-append protocol. Text is
// UTF-8 here and Windows-1252 on disk. Nothing throws; failures answer a
// Status with a German message that names the file.
#include "xbase/expression.h"
#include "xbase/field_info.h"
#include "xbase/index_order.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"
#include "xbase/value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarin::xbase {

struct OpenOptions {
    bool shared = true;
    bool readOnly = false;
    // "DBFNTX" (DBT memo, .NTX index files, Clipper lock offsets) or "DBFCDX"
    // (FPT memo, .CDX index files, FoxPro lock offsets); any name containing
    // "CDX" counts as the latter.
    std::string driver = "DBFNTX";
};

class CheckLocks;
class TableImpl;

// Why the last record or file lock of a table was refused: another holder
// (another program, or another table object of this one) has the record
// asked for, or for a file lock some record of the table, locked; or it
// has the whole table locked. None when the lock was granted or failed for
// another reason, which the answer's message gives.
enum class LockRefusal { None, RecordHeld, TableHeld };

class TESSARIN_XBASE_EXPORT Table : public RecordSource {
public:
    // Opens a table; ".DBF" is added when the name has no extension, and the
    // file is found without regard to case. With the CDX driver the structural
    // index (same base name, ".CDX") opens when the header says it exists.
    static std::unique_ptr<Table> open(const std::filesystem::path& path, const OpenOptions& options,
                                       Status& status);
    // Creates an empty table (and its memo file when a field is of type M),
    // replacing a file of that name that is not open anywhere.
    static Status create(const std::filesystem::path& path, const Structure& structure,
                         std::string_view driver = "DBFNTX");
    // Creates the table only where no file of that name exists, not even one
    // that another process creates at the same moment; exists is then true
    // and nothing was written.
    static Status createNew(const std::filesystem::path& path, const Structure& structure,
                            std::string_view driver, bool& exists);

    // The process-wide switch: when set, deleted records are skipped by every
    // navigation, count, locate and seek. Off at start, as in xBase.
    static void setDeletedHidden(bool hidden);
    static bool deletedHidden();

    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Writes what is pending, releases locks and files. Harmless when closed.
    Status close();
    bool isOpen() const;

    const std::filesystem::path& path() const;
    const std::string& driver() const;
    bool isShared() const;
    bool isReadOnly() const;

    // Structure; positions are 1-based, 0 means no such field.
    const Structure& structure() const;
    int fieldCount() const;
    int fieldPos(std::string_view name) const;
    std::string fieldName(int pos) const;

    // Navigation. In an index order these follow the controlling order;
    // hidden deleted records and records the filter rejects are passed over.
    Status goTop();
    Status goBottom();
    Status goTo(std::uint32_t recno); // any record, even a hidden one
    Status skip(long count = 1);
    // Hands the current record and up to count - 1 after it in the current
    // order to `each`, the table standing on each, and stops early when
    // `each` answers false or the end is reached; the table then stands on
    // the last record handed over (or at the end). In shared use the whole
    // call holds one lock of the order's file, and the records are read in
    // blocks read anew for the call: a browse page or a bulk read costs a
    // few system calls in all instead of several per record, and sees what
    // others changed as a skip would.
    Status readOn(std::uint32_t count, const std::function<bool(const Table&)>& each);
    bool bof() const;
    bool eof() const;
    std::uint32_t recNo() const override;
    // Records in the file, deleted ones included (in shared use taken from the
    // file size, so appends of other programs count at once).
    std::uint32_t recCount() const;

    // Fields by 1-based position or by name (any case). Text comes without
    // conversion of trailing blanks: a C(10) field reads as ten characters.
    Value fieldGet(int pos) const;
    Value fieldGet(std::string_view name) const;
    // Converts the value to the field's type: text is cut or padded, numbers
    // that do not fit are stored as asterisks, nil blanks the field.
    Status fieldPut(int pos, const Value& value);
    Status fieldPut(std::string_view name, const Value& value);
    // The memo text of a field (Windows-1252) or why the memo file cannot
    // give it; fieldGet and memoBytes read a damaged memo as "".
    Status readMemo(int index0, std::string& bytes) const;
    // Bytes of a field as stored (Windows-1252), for fast readers.
    std::string_view rawField(int index0) const override;

    Status append(); // a blank record, current, locked in shared use
    // Appends a record holding these values (fields by 1-based position, the
    // others blank) and makes it current. In shared use it is written whole
    // before the call returns: the record and the header once under the
    // header lock, then its keys in one update of each index file, the
    // record's own lock held only meanwhile; the caller's locks stay as they
    // are. In exclusive use it joins the run of appends written together.
    // Nothing is appended when a value does not fit its field. Memo fields
    // take their text through fieldPut after append.
    Status appendRecord(const std::vector<std::pair<int, Value>>& values);
    // Holds the controlling order's index file for one change that begins
    // with a look-up: seeks read the order under that lock without one of
    // their own, and no other writer changes the file until endOrderUpdate
    // writes the keys put in meanwhile and lets the lock go. What a seek
    // found or missed thus still holds when the record is written or
    // appended. Index files are neither attached nor detached meanwhile.
    // Does nothing without an order, and in exclusive use.
    Status beginOrderUpdate();
    Status endOrderUpdate();
    Status deleteRecord();
    Status recall();
    bool deleted() const override;
    // Writes the current record and the header and hands both to the disk.
    // In shared use the record goes with its memo texts and keys, or not at
    // all: a write refused (a file another program cut short or replaced,
    // an index file that cannot be had) or failed (a full disk) writes
    // nothing, and a record append() made is then taken back.
    Status commit();
    // Drops the changes to the current record that are not yet written: the
    // record is as it was read (a new record stays, blank), its memo texts
    // too, as they are written only with the record.
    void revert();

    // Fast mode for a batch of reads: in shared use records are then read in
    // blocks, and what other programs change may show only once the mode ends
    // or a lock is taken. Exclusive use always reads in blocks.
    void setFastRead(bool on);
    bool fastRead() const;

    // Locks: another table object, in this process or another, sees them.
    Status lockRecord(std::uint32_t recno = 0); // 0: the current record
    Status lockFile();
    Status unlock(std::uint32_t recno = 0); // 0: every lock of this table
    bool isRecordLocked(std::uint32_t recno) const;
    bool isFileLocked() const;
    LockRefusal lastLockRefusal() const;
    // Reads the current record again from the file, as a write would now
    // find it (under a lock the caller holds, as it stays until the lock
    // goes). A record holding changes not yet written (a new one, a field
    // put) is kept as it is, and so is every record in exclusive use.
    Status readAgain();

    // Filters: an xBase condition, or a predicate with the text that shows it.
    Status setFilter(std::string_view condition);
    void setFilter(std::function<bool(const Table&)> predicate, std::string text);
    void clearFilter();
    const std::string& filterText() const;

    // Searches from the first record (in the current order) for the first
    // visible record where the condition holds; at end of file when none.
    Status locate(std::string_view condition, bool& found);
    bool locate(const std::function<bool(const Table&)>& predicate);
    // Visible records (and, when given, those where the condition holds).
    Status count(std::uint32_t& result, std::string_view condition = {});

    // Exclusive use only.
    Status pack(); // removes deleted records, rebuilds the orders
    Status zap();  // removes every record

    // Writes the visible records into a new table of the same structure.
    Status copyTo(const std::filesystem::path& target, std::string_view driver = {});
    // Appends every visible record of the source, fields matched by name;
    // deleted source records keep their mark.
    Status appendFrom(Table& source);

    // Orders. setIndex attaches an index file (".NTX" or ".CDX", by its
    // extension; without one the driver's); the first order attached becomes
    // controlling when none is.
    Status setIndex(const std::filesystem::path& indexFile);
    // Builds an order from every record. For the NTX driver the file holds
    // just this order (tag = the file's base name); for the CDX driver the
    // tag is added to (or replaces one in) the file. An empty file name means
    // the structural CDX, or an NTX named after the tag. The new order is
    // attached and becomes controlling.
    Status createOrder(std::string_view tagName, const std::filesystem::path& indexFile,
                       std::string_view keyExpression, std::string_view forExpression = {},
                       bool unique = false, bool descending = false);
    Status createIndex(const std::filesystem::path& indexFile, std::string_view keyExpression);
    Status clearIndex(); // writes the current record, detaches every index file; natural order
    // A tag name (any case): fails and keeps the current order when missing;
    // "" selects natural order.
    Status setOrder(std::string_view tagName);
    Status setOrder(int number);   // 1-based in attach order; 0 = natural order
    std::string orderName() const; // "" in natural order
    std::vector<std::string> orderNames() const;
    IndexOrder* controllingOrder() const;
    std::vector<IndexFile*> indexFiles() const;
    // Builds every attached order anew from the records.
    Status reindex();
    // Whether a move found the controlling order damaged (an entry that does
    // not match its record, keys met out of order, a record met twice or
    // missing in a walk over the whole order either way, a page the file
    // does not hold), or the structural CDX that
    // the header names holds no tags; true until reindex succeeds.
    bool orderDamaged() const;
    // What made orderDamaged() true, naming the file; "" while it is false.
    const std::string& orderDamage() const;
    // With the CDX driver, where the header says the table has a structural
    // index: a failure naming that file when no file of its name is there.
    // The table opens without its orders then, as without any index file.
    Status structuralIndexPresent() const;
    // The key of the current record for an attached order, and whether the
    // record belongs to it (its FOR condition holds).
    Status orderKey(const IndexOrder& order, std::string& encodedKey, bool& included) const;

    // Searches the controlling order. Text keys match by prefix. Without soft
    // seek a miss leaves the table at end of file; with it, on the next key.
    bool seek(const Value& key, bool softSeek = false);
    bool seekKey(const KeyValue& key, bool softSeek = false);
    bool found() const;

    // Relations: whenever this table moves, the child seeks the key computed
    // here in its controlling order (at end of file when it is missing).
    Status setRelation(Table& child, std::string_view keyExpression);
    void setRelation(Table& child, std::function<Value(const Table&)> keyBlock, std::string text);
    void clearRelations();

    // RecordSource
    int fieldIndex(std::string_view name) const override;
    const FieldInfo& fieldInfo(int index0) const override;
    std::string memoBytes(int index0) const override;

private:
    static Status createFile(const std::filesystem::path& path, const Structure& structure,
                             std::string_view driver, bool replace, bool& exists);
    // Sets the deleted flag of the current record ('*' deleted, ' ' not).
    Status setDeletedFlag(char flag);
    explicit Table(std::unique_ptr<TableImpl> impl);
    std::unique_ptr<TableImpl> impl_;
    friend class TableImpl;
    friend class CheckLocks; // holds the table still for a check
};

} // namespace tessarin::xbase
