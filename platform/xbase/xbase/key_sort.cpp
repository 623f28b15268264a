/*
 * Sorts the keys of an order that may not fit in memory, as an external merge sort. Keys gather in
 * one batch until it is full; each full batch is sorted by BatchSorter and becomes a run, which
 * stays in memory while the bound allows and otherwise goes to an unnamed temporary file. finish()
 * turns the last batch into a run and starts a heap merge over all runs; next() then yields
 * entries in tree order and drops the equal keys the order does not keep. When nothing was ever
 * written as a run, the one batch is sorted and served directly, with no copy.
 */
#include "xbase/key_sort.h"

#include "xbase/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tessarin::xbase {

namespace {

// The process-wide memory bound for a build, 16 MiB unless set; relaxed ordering is enough because
// only the value itself is shared.
std::atomic<std::size_t> buildMemory{std::size_t(16) << 20};

// What sorting one entry of a batch takes beside the key and its record
// number: its sort item and the radix sort's scratch.
constexpr std::size_t kSortBytesPerEntry = 2 * sizeof(BatchSorter::Item);
// A merged run's window: at least this, so that reads stay large.
constexpr std::size_t kLeastWindowBytes = std::size_t(64) << 10;

// A temporary file that has no name: made unnamed where the file system
// can, otherwise named and unlinked at once.
int openUnnamedFile(const std::filesystem::path& folder) {
    // An empty folder yields no file, so openFile falls through to the system's temporary folder.
    if (folder.empty())
        return -1;
#ifdef O_TMPFILE
    // O_TMPFILE makes a file with no name at all; file systems that lack it fail here and the
    // named fallback runs.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
#endif
    std::string name = (folder / ".tessarin-sort-XXXXXX").string();
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    // Unlinking at once leaves only the descriptor, so the file is gone when it is closed or the
    // process ends.
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

} // namespace

std::size_t indexBuildMemory() {
    return buildMemory.load(std::memory_order_relaxed);
}

void setIndexBuildMemory(std::size_t bytes) {
    buildMemory.store(bytes, std::memory_order_relaxed);
}

// Each batch entry costs its key, its record number and 32 bytes of sort items, so keys of 10
// bytes under 16 MiB give 16777216 / 46 = 364722 entries per batch; the floor of 2 keeps a tiny
// bound working.
KeySort::KeySort(KeyOrder order, std::filesystem::path folder, std::size_t memoryBytes)
    : order_(order), folder_(std::move(folder)), entryBytes_(order.keyLength + sizeof(std::uint32_t)),
      memoryBytes_(memoryBytes),
      capacity_(std::max<std::size_t>(2, memoryBytes / (entryBytes_ + kSortBytesPerEntry))),
      batch_(order.keyLength), current_(entryBytes_, '\0') {
    // Starts at the whole key length and only shrinks as runs show where keys differ.
    common_ = order.keyLength;
}

KeySort::~KeySort() {
    if (fd_ >= 0)
        ::close(fd_);
}

void KeySort::reserve(std::size_t entries) {
    batch_.reserve(std::min(entries, capacity_));
}

void KeySort::fail(const std::string& what) {
    // Only the first failure is kept; errno is read here, so this must follow the failing call
    // directly.
    if (status_)
        status_ = Status::failure("Die Schlüssel des Index können nicht sortiert werden: " + what + " (" +
                                  systemErrorText(errno) + ").");
}

bool KeySort::openFile() {
    if (fd_ >= 0)
        return true;
    fd_ = openUnnamedFile(folder_);
    if (fd_ < 0) {
        std::error_code ec;
        fd_ = openUnnamedFile(std::filesystem::temp_directory_path(ec));
    }
    if (fd_ < 0)
        fail("keine temporäre Datei in " + folder_.string());
    return fd_ >= 0;
}

void KeySort::writeRun() {
    const std::size_t n = batch_.size();
    if (n > 0 && status_) {
        const std::span<const BatchSorter::Item> order =
            sorter_.treeOrder(batch_, order_.descending, order_.equal);
        // A sorted run is ordered byte by byte, so every key in it shares whatever beginning its
        // first and last keys share.
        noteCommonBeginning(batch_.key(order.front().position), batch_.key(order.back().position));
        Run run{0, order.size()};
        // A run in memory costs its entries once; one in the file costs the
        // file's pages fresh as well, and a copy out and back in.
        if (held_.size() + order.size() * entryBytes_ <= memoryBytes_)
            keepRun(order, run);
        else if (openFile())
            spillRun(order, run);
        if (status_) {
            runs_.push_back(run);
            total_ += run.entries;
        }
    }
    // The batch is emptied even after a failure, so its memory serves the next batch.
    batch_.keys.clear();
    batch_.recnos.clear();
}

void KeySort::keepRun(std::span<const BatchSorter::Item> order, Run& run) {
    if (held_.empty())
        held_.reserve(memoryBytes_); // taken from the system only as it is filled
    run.offset = held_.size();
    run.held = true;
    held_.resize(held_.size() + order.size() * entryBytes_);
    gatherInOrder(batch_, order.data(), order.size(), held_.data() + run.offset);
}

void KeySort::spillRun(std::span<const BatchSorter::Item> order, Run& run) {
    // Entries are gathered into a buffer and written in pieces of about kBuildIoBytes, at least
    // one entry per write.
    const std::size_t perWrite = std::max<std::size_t>(1, kBuildIoBytes / entryBytes_);
    LargeArray<char>& out = writeBuffer_;
    out.resize(std::min(order.size(), perWrite) * entryBytes_);
    run.offset = fileEnd_;
    for (std::size_t i = 0; i < order.size() && status_; i += perWrite) {
        const std::size_t count = std::min(perWrite, order.size() - i);
        gatherInOrder(batch_, order.data() + i, count, out.data());
        if (!writeAt(fd_, out.data(), count * entryBytes_, fileEnd_))
            fail("die temporäre Datei kann nicht geschrieben werden");
        fileEnd_ += count * entryBytes_;
    }
}

Status KeySort::finish() {
    // finish is idempotent and answers the first failure.
    if (finished_)
        return status_;
    finished_ = true;
    // No run was ever written: the keys all fit one batch, and next() reads them straight from
    // sorted_.
    if (runs_.empty() && status_) {
        sorted_ = sorter_.treeOrder(batch_, order_.descending, order_.equal);
        return status_;
    }
    writeRun();
    if (status_)
        startMerge();
    return status_;
}

Status KeySort::count(std::uint64_t& entries) {
    entries = 0;
    if (!status_)
        return status_;
    if (runs_.empty()) {
        entries = sorted_.size();
        return status_;
    }
    // With EqualKeys::All nothing is dropped, so the total is exact; otherwise duplicates across
    // runs show only in the merge, which is walked and then restarted.
    if (order_.equal == EqualKeys::All) {
        entries = total_;
        return status_;
    }
    std::string_view key;
    std::uint32_t recno = 0;
    while (next(key, recno))
        ++entries;
    return readAgain();
}

Status KeySort::readAgain() {
    if (!status_ || !finished_)
        return status_;
    // Restarting the merge reopens every reader from its run's start, so reading can begin again
    // after count().
    if (runs_.empty())
        nextSorted_ = 0;
    else
        startMerge();
    return status_;
}

void KeySort::startMerge() {
    // The runs in the file are read through windows, which take the memory
    // of the batch's keys where it is enough: memory taken fresh costs a
    // fault per page. A run held in memory is its own window.
    const auto inFile =
        std::size_t(std::count_if(runs_.begin(), runs_.end(), [](const Run& r) { return !r.held; }));
    // region is the key memory the batch already has. With that 364722-entry batch, 10-byte keys
    // and three file runs, each window holds 3647220 / 3 / 14 = 86838 entries and all fit in the
    // batch; with 100 runs the 64 KiB floor gives 4681 entries each, 6553400 bytes, so windows_ is
    // used instead.
    const std::size_t region = capacity_ * order_.keyLength;
    const std::size_t perRun =
        std::max(kLeastWindowBytes, region / std::max<std::size_t>(1, inFile)) / entryBytes_;
    const std::size_t windowBytes = perRun * entryBytes_ * inFile;
    char* windows = nullptr;
    if (windowBytes <= region) {
        batch_.keys.resize(region);
        windows = batch_.keys.data();
    } else {
        windows_.resize(windowBytes);
        windows = windows_.data();
    }
    readers_.assign(runs_.size(), RunReader{});
    heap_.clear();
    hasCurrent_ = false;
    std::size_t windowAt = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        RunReader& reader = readers_[r];
        if (runs_[r].held) {
            reader.window = held_.data() + runs_[r].offset;
            reader.windowEntries = std::size_t(runs_[r].entries);
            reader.capacity = reader.windowEntries;
        } else {
            reader.nextOffset = runs_[r].offset;
            reader.unread = runs_[r].entries;
            reader.window = windows + windowAt++ * perRun * entryBytes_;
            reader.capacity = perRun;
            // On a read failure the merge stops half built; status_ holds the failure, so next()
            // answers false.
            if (!fillWindow(reader))
                return;
        }
        if (reader.windowEntries > 0) {
            takeHead(reader);
            heap_.push_back(std::uint32_t(r));
        }
    }
    // Builds the min-heap from the bottom up over the runs that have entries.
    for (std::size_t i = heap_.size() / 2; i-- > 0;)
        siftDown(i);
}

bool KeySort::fillWindow(RunReader& reader) {
    // A window of zero entries means the run is used up.
    const std::size_t n = std::size_t(std::min<std::uint64_t>(reader.capacity, reader.unread));
    if (n > 0 && !readAt(fd_, reader.window, n * entryBytes_, reader.nextOffset)) {
        fail("die temporäre Datei kann nicht gelesen werden");
        return false;
    }
    reader.nextOffset += n * entryBytes_;
    reader.unread -= n;
    reader.windowEntries = n;
    reader.at = 0;
    return true;
}

void KeySort::noteCommonBeginning(std::string_view first, std::string_view last) {
    // A sorted run's keys all begin as its first and its last one do.
    if (runs_.empty())
        firstKey_.assign(first);
    // firstKey_ is the first run's first key; comparing each later run against it carries the
    // shared beginning across runs.
    auto shared = [](std::string_view a, std::string_view b) {
        return std::size_t(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
    };
    common_ = std::min({common_, shared(first, last), shared(firstKey_, first)});
}

void KeySort::takeHead(RunReader& reader) const {
    // Eight key bytes after the beginning every key shares.
    const std::uint64_t head = keyPrefix(reader.window + reader.at * entryBytes_, order_.keyLength, common_);
    reader.head = order_.descending ? ~head : head;
}

const char* KeySort::entryOf(std::uint32_t run) const {
    const RunReader& reader = readers_[run];
    return reader.window + reader.at * entryBytes_;
}

bool KeySort::before(std::uint32_t a, std::uint32_t b) const {
    if (readers_[a].head != readers_[b].head)
        return readers_[a].head < readers_[b].head;
    const char* x = entryOf(a);
    const char* y = entryOf(b);
    // Bytes before common_ are the same in every key and the head covers the next eight, so only
    // the rest is compared.
    if (const std::size_t from = common_ + 8; from < order_.keyLength)
        if (const int c = std::memcmp(x + from, y + from, order_.keyLength - from); c != 0)
            return order_.descending ? c > 0 : c < 0;
    std::uint32_t rx = 0;
    std::uint32_t ry = 0;
    std::memcpy(&rx, x + order_.keyLength, sizeof rx);
    std::memcpy(&ry, y + order_.keyLength, sizeof ry);
    // Equal keys go by ascending record number in both directions, as BatchSorter orders them
    // within a run.
    return rx < ry;
}

void KeySort::siftDown(std::size_t at) {
    const std::size_t n = heap_.size();
    for (;;) {
        std::size_t least = at;
        const std::size_t left = 2 * at + 1;
        if (left < n && before(heap_[left], heap_[least]))
            least = left;
        if (left + 1 < n && before(heap_[left + 1], heap_[least]))
            least = left + 1;
        if (least == at)
            return;
        std::swap(heap_[at], heap_[least]);
        at = least;
    }
}

bool KeySort::keepsBoth(const char* previous, const char* entry) const {
    if (order_.equal == EqualKeys::All || std::memcmp(previous, entry, order_.keyLength) != 0)
        return true;
    // Equal keys arrive in record order, so FirstRecord keeps only the first, the lowest record;
    // OneEntry drops only a repeat of the same record.
    return order_.equal == EqualKeys::OneEntry &&
           std::memcmp(previous + order_.keyLength, entry + order_.keyLength, sizeof(std::uint32_t)) != 0;
}

bool KeySort::next(std::string_view& key, std::uint32_t& recno) {
    if (!status_ || !finished_)
        return false;
    if (runs_.empty()) {
        if (nextSorted_ >= sorted_.size())
            return false;
        const BatchSorter::Item& item = sorted_[nextSorted_++];
        key = batch_.key(item.position);
        recno = item.recno;
        return true;
    }
    for (;;) {
        if (heap_.empty())
            return false;
        const std::uint32_t run = heap_[0];
        const char* entry = entryOf(run);
        const bool kept = !hasCurrent_ || keepsBoth(current_.data(), entry);
        if (kept) {
            // The entry is copied because refilling its window overwrites it; the key handed out
            // points into current_ and lasts until the next call.
            std::memcpy(current_.data(), entry, entryBytes_);
            hasCurrent_ = true;
        }
        RunReader& reader = readers_[run];
        if (++reader.at == reader.windowEntries) {
            if (!fillWindow(reader))
                return false;
            if (reader.windowEntries == 0) {
                // A used-up run leaves the heap, replaced by the last element; its window now has
                // no entries, so no head is taken.
                heap_[0] = heap_.back();
                heap_.pop_back();
            }
        }
        if (reader.at < reader.windowEntries)
            takeHead(reader);
        if (!heap_.empty())
            siftDown(0);
        // A dropped entry loops on to the next head.
        if (kept) {
            key = std::string_view(current_.data(), order_.keyLength);
            std::memcpy(&recno, current_.data() + order_.keyLength, sizeof recno);
            return true;
        }
    }
}

} // namespace tessarin::xbase
