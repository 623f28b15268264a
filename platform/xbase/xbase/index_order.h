#pragma once
// The seam between a table and its index files. A table keeps a list of
// attached orders, computes each order's key from the record with the key
// expression, and calls insertKey/removeKey on every append, field change,
// delete and pack, so that every order stays in step with the records.
// The NTX driver (one order per file) and the CDX driver (named tags in one
// file) implement it; the table never sees a page.
#include "core/xdate.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessarin::xbase {

class BlockPool;

enum class KeyType { Character, Numeric, Date, Logical };

// A key as the key expression produced it: Windows-1252 bytes, a number, a
// date or a logical. Each file format encodes it in its own way.
using KeyValue = std::variant<std::string, double, XDate, bool>;

struct OrderDefinition {
    std::string tagName;       // upper-cased; for an NTX the file's base name
    std::string keyExpression; // as the user wrote it, e.g. "UPPER(NAME)"
    std::string forExpression; // empty when the order has no condition
    KeyType keyType = KeyType::Character;
    int keyLength = 0; // bytes of one encoded key
    int decimals = 0;  // numeric keys of an NTX
    bool unique = false;
    bool descending = false;
};

struct KeyEntry {
    std::string encodedKey;
    std::uint32_t recno = 0;
};

struct SeekResult {
    std::uint32_t recno = 0; // 0 when no key is >= the searched one (EOF)
    bool found = false;      // the key there begins with the searched bytes
};

class TESSARIN_XBASE_EXPORT IndexOrder {
public:
    virtual ~IndexOrder() = default;

    virtual const OrderDefinition& definition() const = 0;

    // What the file stores and compares byte by byte. encodeSeekKey answers a
    // prefix for character keys (not padded) and a whole key for the others.
    virtual std::string encodeKey(const KeyValue& key) const = 0;
    virtual std::string encodeSeekKey(const KeyValue& key) const = 0;

    // Maintenance. The table calls these between IndexFile::beginUpdate and
    // endUpdate. A unique order keeps only the first record of equal keys.
    // Removing an entry the order does not hold fails: the order is damaged.
    virtual Status insertKey(std::string_view encodedKey, std::uint32_t recno) = 0;
    virtual Status removeKey(std::string_view encodedKey, std::uint32_t recno) = 0;

    // Navigation in key order (descending orders run backwards); each answers
    // the record number reached, 0 past either end.
    virtual std::uint32_t first() = 0;
    virtual std::uint32_t last() = 0;
    virtual std::uint32_t next() = 0;
    virtual std::uint32_t previous() = 0;
    virtual SeekResult seek(std::string_view encodedSeekKey) = 0;
    // The key of the entry the cursor stands on, after a move that answered
    // a record.
    virtual std::string_view currentKey() const = 0;
    // Puts the cursor on the entry of (key, recno), after the table moved by
    // record number; false when the order has no such entry, and the cursor
    // then stays where it was.
    virtual bool locate(std::string_view encodedKey, std::uint32_t recno) = 0;

    // Every entry in key order, for checks and tools.
    virtual std::vector<KeyEntry> entries() = 0;
};

// One index file: an NTX holds one order, a CDX several named tags.
class TESSARIN_XBASE_EXPORT IndexFile {
public:
    virtual ~IndexFile() = default;

    virtual const std::string& path() const = 0;
    virtual std::vector<IndexOrder*> orders() = 0;

    // Changing the file: takes the file's lock and re-reads what another
    // server or process changed since (the version counter); endUpdate writes,
    // bumps the counter and releases the lock.
    virtual Status beginUpdate() = 0;
    virtual Status endUpdate() = 0;
    // Before navigating: drop cached pages when another writer changed the file.
    virtual Status refresh() = 0;
    // The same for a whole navigation call: the look at the change counter
    // made here serves every order call until endRead. While the counter
    // stands (seen without a system call where the file system allows), the
    // call goes without the lock until it must read a page from the file.
    virtual Status beginRead() = 0;
    virtual void endRead() = 0;
    // Moves whenever the tree changed here or cached pages were dropped for
    // another writer's changes: positions kept outside are then stale.
    virtual std::uint64_t generation() const = 0;
    // The table holds its file exclusively, so nobody else changes this index:
    // reading and changing it need neither its lock nor its change counter.
    virtual void setExclusive(bool exclusive) = 0;
    // The file's bytes are kept in this pool, with the table's and those of
    // its other index files, so that together they stay within its bound.
    virtual void shareBlocks(std::shared_ptr<BlockPool> pool) = 0;
    // Fast reading in shared use: navigation reads the pages it has cached
    // without the lock and looks at the change counter only before it reads
    // from the disk; when another writer changed the file meanwhile, the move
    // is made again on the file as it is now. Every call, also one that
    // leaves the mode as it is, makes the next navigation look at once.
    virtual void setFastRead(bool on) = 0;
    // Whether the order's last move, which answered no record, ran into
    // damage (a page outside the file, a path or a walk longer than any
    // sound tree) rather than the order's end: a move that meets damage
    // answers as at the end, and this names the file.
    virtual Status navigationDamage() const = 0;

    // Builds an order anew from the given entries (any order; the driver sorts
    // them). For a CDX this adds or replaces the tag of that name.
    virtual Status buildOrder(const OrderDefinition& definition, std::vector<KeyEntry> entries) = 0;
    // Only a CDX can remove a tag; an NTX answers failure.
    virtual Status deleteOrder(std::string_view tagName) = 0;
    // Before the records that the keys lead to are replaced all at once (a
    // pack puts a new table file in the old one's place): the file names no
    // tree for any of its orders from now on, so that it reads as damaged
    // until buildOrder has built each anew, and a process ended in between
    // leaves no order that leads to the wrong records. What this process
    // holds of the old trees stays, for the builds to write over their pages
    // (or to build them again for the old records).
    virtual Status markForRebuild() = 0;
};

} // namespace tessarin::xbase
