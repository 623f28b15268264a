#include "xbase/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
