/*
 * Makes a file at a path where none exists, holding the given bytes. Where O_TMPFILE opens, the
 * bytes go into an unnamed file in the target folder, which nameUnnamedFile links to the path once
 * written; otherwise the path is made exclusively, without following a symlink, and unlinked again
 * if writing fails.
 */
#include "xbase/new_file.h"

#include "core/file_rights.h"
#include "core/unnamed_file.h"
#include "xbase/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tessarin::xbase {

Status createNewFile(const std::filesystem::path& path, const std::string& bytes, const FileRights* rights) {
    // A bare file name has no parent, so its folder is the current one.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    bool named = false;
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        named = true;
    }
    if (fd < 0)
        return Status::failure("Die Datei " + path.string() +
                               " kann nicht angelegt werden: " + systemErrorText(errno));
    // What belongs with another file is made as that file is; where the
    // process may not, it is made as the process makes files.
    if (rights)
        (void)rights->giveTo(fd);
    bool made = bytes.empty() || writeAt(fd, bytes.data(), bytes.size(), 0);
    // errno is kept at once, before unlink or close can change it.
    int error = errno;
    if (made && !named) {
        made = nameUnnamedFile(fd, path);
        error = errno;
    }
    if (!made && named)
        ::unlink(path.c_str());
    ::close(fd);
    if (!made)
        return Status::failure("Die Datei " + path.string() +
                               " kann nicht angelegt werden: " + systemErrorText(error));
    return Status::success();
}

} // namespace tessarin::xbase
