#include "tables/table_files.h"

#include "core/case_insensitive_path.h"
#include "core/open_file_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarin::tables {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

bool writeAll(int fd, const char* data, ssize_t size) {
    for (ssize_t done = 0; done < size;) {
        const ssize_t written = ::write(fd, data + done, static_cast<std::size_t>(size - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// Copies the bytes into a new file `to`. The source is read through the
// open-file table: closing a plain descriptor of a file this process has
// open would drop the locks the process holds on it.
bool copyBytes(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::string error;
    const int in =
        OpenFileTable::open(from, OpenFileTable::Access::ReadOnly, OpenFileTable::Share::Shared, error);
    if (in < 0) {
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = out >= 0;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; ok;) {
        const ssize_t n = ::pread(in, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = writeAll(out, buffer.data(), n);
        at += n;
    }
    if (out >= 0) {
        ok = ::fsync(out) == 0 && ok;
        ::close(out);
    }
    OpenFileTable::close(in);
    return ok;
}

} // namespace

bool tableFileInUse(const QString& path) {
    const auto existing = findExistingPath(toPath(path));
    return existing && OpenFileTable::isInUse(*existing);
}

bool copyTableFile(const QString& source, const QString& target) {
    // Reading a file that others have open is allowed, as on Windows; only
    // the target must be free.
    const auto from = findExistingPath(toPath(source));
    if (!from) {
        return false;
    }
    const std::filesystem::path to = resolvePath(toPath(target));
    if (std::filesystem::exists(to) && OpenFileTable::isInUse(to)) {
        return false;
    }
    // Written beside the target first, so a failed copy leaves the target as
    // it was and a finished one replaces it in one step.
    std::filesystem::path staging = to;
    staging += ".tmp~";
    std::error_code ignored;
    if (!copyBytes(*from, staging) || std::rename(staging.c_str(), to.c_str()) != 0) {
        std::filesystem::remove(staging, ignored);
        return false;
    }
    return true;
}

bool eraseTableFile(const QString& path) {
    const auto existing = findExistingPath(toPath(path));
    if (!existing) {
        return true;
    }
    if (OpenFileTable::isInUse(*existing)) {
        return false;
    }
    std::error_code error;
    std::filesystem::remove(*existing, error);
    return !error;
}

} // namespace tessarin::tables
