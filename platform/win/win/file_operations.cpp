/*
 * Deletes, copies and moves files with Windows-style results. Each path is first found on disk
 * without regard to case, a file in use per the open-file table is refused with a sharing
 * violation, and errno values are mapped to the status codes of win_status.h. A copy goes to a
 * temporary file next to the target, named after the process id; it is synced and then renamed
 * over the target, so the target changes only as a whole. A move prefers link plus unlink, so an
 * existing target is not replaced.
 */
#include "win/file_operations.h"

#include "core/case_insensitive_path.h"
#include "core/open_file_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tessarin::win {
namespace {

long statusOfErrno(int error) {
    // ENOTDIR means a part of the path is a file, so it maps to "path not found". Any errno not
    // listed maps to access denied.
    switch (error) {
    case ENOENT:
        return StatusFileNotFound;
    case ENOTDIR:
        return StatusPathNotFound;
    case EBUSY:
    case ETXTBSY:
        return StatusSharingViolation;
    default:
        return StatusAccessDenied;
    }
}

// Copies through a descriptor of the open-file table, so that reading a file
// this process has open does not drop its locks when the copy ends.
long copyBytes(const std::filesystem::path& source, const std::filesystem::path& temp) {
    std::string error;
    const int in =
        OpenFileTable::open(source, OpenFileTable::Access::ReadOnly, OpenFileTable::Share::Shared, error);
    if (in < 0)
        return StatusSharingViolation; // it exists: the open failed on its share mode
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        const long status = statusOfErrno(errno);
        OpenFileTable::close(in);
        return status;
    }
    // A 64 KiB buffer. pread reads at an explicit offset and leaves the shared descriptor's file
    // position unchanged.
    std::vector<char> buffer(1 << 16);
    long status = StatusSuccess;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(in, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            status = StatusAccessDenied;
            break;
        }
        if (n == 0)
            break;
        // write may take fewer bytes than offered; this loop repeats until the whole chunk is
        // written, retrying after EINTR.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                status = StatusAccessDenied;
                break;
            }
            done += w;
        }
        if (status != StatusSuccess)
            break;
        at += n;
    }
    // The bytes are synced before the rename, so the target's name never points at a file that has
    // not reached the disk.
    if (status == StatusSuccess && ::fsync(out) != 0)
        status = StatusAccessDenied;
    ::close(out);
    OpenFileTable::close(in);
    return status;
}

} // namespace

long deleteFile(const std::filesystem::path& path) {
    const auto existing = findExistingPath(path);
    // A missing parent folder gives PathNotFound instead. For example, "a/b.txt" with no folder
    // "a" answers PathNotFound, while a missing "b.txt" in an existing "a" answers FileNotFound.
    if (!existing)
        return path.has_parent_path() && !findExistingPath(path.parent_path()) ? StatusPathNotFound
                                                                               : StatusFileNotFound;
    if (std::filesystem::is_directory(*existing))
        return StatusAccessDenied;
    if (OpenFileTable::isInUse(*existing))
        return StatusSharingViolation;
    return ::unlink(existing->c_str()) == 0 ? StatusSuccess : statusOfErrno(errno);
}

long copyFile(const std::filesystem::path& source, const std::filesystem::path& target, bool failIfExists) {
    const auto from = findExistingPath(source);
    // A folder as the source counts as not found.
    if (!from || std::filesystem::is_directory(*from))
        return StatusFileNotFound;
    const auto existingTarget = findExistingPath(target);
    if (existingTarget && failIfExists)
        return StatusFileExists;
    // An existing target keeps its on-disk spelling; a new one is resolved from the given path.
    const std::filesystem::path to = existingTarget ? *existingTarget : resolvePath(target);
    if (!to.parent_path().empty() && !std::filesystem::is_directory(to.parent_path()))
        return StatusPathNotFound;
    if (existingTarget && OpenFileTable::isInUse(*existingTarget))
        return StatusSharingViolation;
    std::error_code ec;
    if (existingTarget && std::filesystem::equivalent(*from, *existingTarget, ec))
        return StatusSharingViolation; // Windows refuses to copy a file onto itself
    std::filesystem::path temp = to;
    // For example, the target "x.dbf" in process 1234 gets the temporary file "x.dbf.copy1234".
    temp += ".copy" + std::to_string(::getpid());
    long status = copyBytes(*from, temp);
    if (status == StatusSuccess) {
        // A failure to copy the time is left in `ec` and does not fail the copy.
        std::filesystem::last_write_time(temp, std::filesystem::last_write_time(*from, ec), ec);
        if (::rename(temp.c_str(), to.c_str()) != 0)
            status = statusOfErrno(errno);
    }
    // On any failure, the temporary file is removed and the target stays as it was.
    if (status != StatusSuccess)
        ::unlink(temp.c_str());
    return status;
}

long moveFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    const auto from = findExistingPath(source);
    if (!from)
        return StatusFileNotFound;
    const auto existingTarget = findExistingPath(target);
    std::error_code ec;
    // A target that exists and is the same file as the source is a rename that changes only the
    // case.
    const bool sameFile = existingTarget && std::filesystem::equivalent(*from, *existingTarget, ec);
    if (existingTarget && !sameFile)
        return StatusAlreadyExists;
    if (OpenFileTable::isInUse(*from))
        return StatusSharingViolation;
    // A new name that differs only in case keeps the case given.
    const std::filesystem::path to =
        sameFile ? (target.has_parent_path() ? resolvePath(target.parent_path()) / target.filename()
                                             : target.filename())
                 : resolvePath(target);
    if (!to.parent_path().empty() && !std::filesystem::is_directory(to.parent_path()))
        return StatusPathNotFound;
    // Not rename(): it would silently replace a file that appeared meanwhile.
    if (!sameFile && ::link(from->c_str(), to.c_str()) == 0) {
        ::unlink(from->c_str());
        return StatusSuccess;
    }
    // errno still holds link's error here. Any other link failure, like every case-only rename,
    // falls through to rename.
    if (errno == EEXIST && !sameFile)
        return StatusAlreadyExists;
    return ::rename(from->c_str(), to.c_str()) == 0 ? StatusSuccess : statusOfErrno(errno);
}

} // namespace tessarin::win
