#pragma once
// The keys of an order put in tree order within a bound on memory: kept in
// one batch while they fit; beyond that, sorted a batch at a time into runs
// and merged as they are read. Runs are kept in memory up to the bound once
// more, the others go to a temporary file. The temporary file has no name
// from the moment it exists, so it is gone with its descriptor on every
// path, a crash included.
#include "xbase/key_batch.h"
#include "xbase/large_array.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

// How an index file wants its keys ordered.
struct KeyOrder {
    std::size_t keyLength = 0;
    bool descending = false;
    EqualKeys equal = EqualKeys::All;
};

// The memory an index build may give a batch of its keys, and as much again
// to the sorted runs it keeps, for the whole process (tests set a small
// bound to make builds write runs).
TESSARIN_XBASE_EXPORT std::size_t indexBuildMemory();
TESSARIN_XBASE_EXPORT void setIndexBuildMemory(std::size_t bytes);

class TESSARIN_XBASE_EXPORT KeySort {
public:
    // Runs go to a temporary file in folder (the index file's), or in the
    // system's temporary folder when none can be made there.
    KeySort(KeyOrder order, std::filesystem::path folder, std::size_t memoryBytes = indexBuildMemory());
    ~KeySort();
    KeySort(const KeySort&) = delete;
    KeySort& operator=(const KeySort&) = delete;

    const KeyOrder& order() const { return order_; }
    // Room for about this many entries, as far as the bound allows.
    void reserve(std::size_t entries);
    // A slot for one more entry, whose keyLength bytes the caller fills. A
    // full batch is sorted and written as a run first; a failed write is
    // kept (failed(), finish()) and the batch starts again.
    char* addSlot(std::uint32_t recno) {
        if (batch_.size() == capacity_)
            writeRun();
        return batch_.addSlot(recno);
    }
    bool failed() const { return !status_; }

    // Ends the adding (once; later calls answer the same); from now on the
    // entries are read in tree order.
    Status finish();
    // The entries the order keeps; reads the runs once when equal keys are
    // dropped across them.
    Status count(std::uint64_t& entries);
    // Once finished, without reading them: the entries read are no more
    // (equal keys dropped across runs are counted here).
    std::uint64_t entriesAtMost() const { return runs_.empty() ? sorted_.size() : total_; }
    // The next entry in tree order; the key stays valid until the next call.
    // False at the end and when a run cannot be read (status()).
    bool next(std::string_view& key, std::uint32_t& recno);
    // From the first entry again, for one more pass over them.
    Status readAgain();
    Status status() const { return status_; }

    std::size_t runCount() const { return runs_.size(); }

private:
    struct Run {
        std::uint64_t offset = 0;  // where its first entry lies in the file or in held_
        std::uint64_t entries = 0; // how many it has
        bool held = false;         // kept in memory
    };
    // A run being merged: a window of its entries in memory.
    struct RunReader {
        std::uint64_t nextOffset = 0; // of the first entry not yet in the window
        std::uint64_t unread = 0;     // entries after the window
        char* window = nullptr;
        std::size_t capacity = 0;      // entries the window holds at most
        std::size_t windowEntries = 0; // entries in it now
        std::size_t at = 0;
        std::uint64_t head = 0; // of the entry at `at` (takeHead)
    };

    void writeRun();
    void keepRun(std::span<const BatchSorter::Item> order, Run& run);
    void spillRun(std::span<const BatchSorter::Item> order, Run& run);
    bool openFile();
    void fail(const std::string& what);
    void startMerge();
    bool fillWindow(RunReader& reader);
    void noteCommonBeginning(std::string_view first, std::string_view last);
    void takeHead(RunReader& reader) const;
    const char* entryOf(std::uint32_t run) const;
    bool before(std::uint32_t a, std::uint32_t b) const;
    void siftDown(std::size_t at);
    bool keepsBoth(const char* previous, const char* entry) const;

    KeyOrder order_;
    std::filesystem::path folder_;
    std::size_t entryBytes_; // key and record number, as a run holds them
    std::size_t memoryBytes_;
    std::size_t capacity_; // entries of one batch
    KeyBatch batch_;
    Status status_ = Status::success();
    bool finished_ = false;

    int fd_ = -1;
    std::uint64_t fileEnd_ = 0;
    std::vector<Run> runs_;
    std::uint64_t total_ = 0; // entries in runs
    std::string firstKey_;    // of the first run
    std::size_t common_ = 0;  // bytes at the beginning of every key in the runs

    // Reading: the sorted batch, or the runs merged.
    BatchSorter sorter_;
    LargeArray<char> writeBuffer_;
    LargeArray<char> held_; // the runs kept in memory, one after the other
    std::span<const BatchSorter::Item> sorted_;
    std::size_t nextSorted_ = 0;
    LargeArray<char> windows_; // when the batch's memory is too small for them
    std::vector<RunReader> readers_;
    std::vector<std::uint32_t> heap_; // runs with entries left, the first entry's run on top
    std::string current_;             // the entry last given out
    bool hasCurrent_ = false;
};

struct OrderDefinition;

// An index file that builds an order from keys the table sorts for it, as it
// reads them from the records; index files without it are given KeyEntry
// lists.
class TESSARIN_XBASE_EXPORT SortedKeyBuilder {
public:
    virtual ~SortedKeyBuilder() = default;
    // How the order's keys are to be sorted.
    virtual KeyOrder keyOrderFor(const OrderDefinition& definition) const = 0;
    // Builds the order anew (for a CDX: adds or replaces the tag) from the
    // keys, which are not yet finished.
    virtual Status buildOrderFromKeys(const OrderDefinition& definition, KeySort& keys) = 0;
};

} // namespace tessarin::xbase
