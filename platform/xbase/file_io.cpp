#include "xbase/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessarin::xbase {

namespace {

// Moves all `size` bytes with pread or pwrite, which may move fewer at a time
// or be interrupted; false on an error or at the end of the file.
template <typename Byte, typename Transfer>
bool transferAll(Byte* p, std::size_t size, std::uint64_t offset, Transfer transfer) {
    while (size > 0) {
        const ssize_t n = transfer(p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace

bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    return transferAll(static_cast<char*>(buffer), size, offset,
                       [fd](char* p, std::size_t n, off_t at) { return ::pread(fd, p, n, at); });
}

bool writeAt(int fd, const void* buffer, std::size_t size, std::uint64_t offset) {
    return transferAll(static_cast<const char*>(buffer), size, offset,
                       [fd](const char* p, std::size_t n, off_t at) { return ::pwrite(fd, p, n, at); });
}

std::uint64_t sizeOfFile(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

} // namespace tessarin::xbase

namespace tessarin::xbase {

const std::string* BlockCache::block(int fd, std::uint64_t number, std::size_t need) {
    // A short block (the file's end when it was read) is read again when more
    // of it is wanted: the file may have grown since.
    if (number < blocks_.size() && blocks_[number].size() >= need)
        return &blocks_[number];
    std::string bytes(kBlockBytes, '\0');
    std::size_t got = 0;
    const std::uint64_t start = number * kBlockBytes;
    while (got < kBlockBytes) {
        const ssize_t n = ::pread(fd, bytes.data() + got, kBlockBytes - got, static_cast<off_t>(start + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return nullptr;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < need || got == 0)
        return nullptr;
    bytes.resize(got);
    if (number >= blocks_.size())
        blocks_.resize(number + 1);
    if (blocks_[number].empty()) {
        while (!loaded_.empty() && loaded_.size() >= limitBlocks_) {
            std::string().swap(blocks_[loaded_.front()]);
            loaded_.pop_front();
        }
        loaded_.push_back(number);
    }
    blocks_[number] = std::move(bytes);
    return &blocks_[number];
}

bool BlockCache::read(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    char* out = static_cast<char*>(buffer);
    while (size > 0) {
        const std::uint64_t number = offset / kBlockBytes;
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t chunk = std::min(size, kBlockBytes - within);
        const std::string* b = block(fd, number, within + chunk);
        if (!b)
            return false;
        std::memcpy(out, b->data() + within, chunk);
        out += chunk;
        offset += chunk;
        size -= chunk;
    }
    return true;
}

bool BlockCache::holds(std::uint64_t offset, std::size_t size) const {
    while (size > 0) {
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t chunk = std::min(size, kBlockBytes - within);
        const std::uint64_t number = offset / kBlockBytes;
        if (number >= blocks_.size() || blocks_[number].size() < within + chunk)
            return false;
        offset += chunk;
        size -= chunk;
    }
    return true;
}

const char* BlockCache::view(int fd, std::uint64_t offset, std::size_t size) {
    const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
    if (within + size > kBlockBytes)
        return nullptr;
    const std::string* b = block(fd, offset / kBlockBytes, within + size);
    return b ? b->data() + within : nullptr;
}

void BlockCache::update(const void* bytes, std::size_t size, std::uint64_t offset) {
    const char* in = static_cast<const char*>(bytes);
    while (size > 0) {
        const std::uint64_t number = offset / kBlockBytes;
        const std::size_t within = static_cast<std::size_t>(offset % kBlockBytes);
        const std::size_t chunk = std::min(size, kBlockBytes - within);
        if (number < blocks_.size() && !blocks_[number].empty()) {
            std::string& b = blocks_[number];
            // Bytes beyond a short block's end extend it only where they join on.
            if (within <= b.size()) {
                if (b.size() < within + chunk)
                    b.resize(within + chunk);
                std::memcpy(b.data() + within, in, chunk);
            } else {
                b.clear(); // the gap is unknown here: read the block again when wanted
            }
        }
        in += chunk;
        offset += chunk;
        size -= chunk;
    }
}

void BlockCache::clear() {
    std::vector<std::string>().swap(blocks_);
    loaded_.clear();
}

} // namespace tessarin::xbase
