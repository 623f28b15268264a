#pragma once
// The files this process has open, with the share mode of each open, so that
// the file rules of Windows hold on Linux: a file open exclusively cannot be
// opened again, a file open anywhere cannot be opened exclusively, deleted,
// renamed or copied over. Across processes the same is signalled by an fcntl
// lock on the byte at 0x7FFFFFFF (shared for a shared open, exclusive for an
// exclusive one), which other xBase programs on Unix also take.
//
// fcntl locks belong to the process and the file, and closing any descriptor
// of a file drops them all; so a descriptor is really closed only when the
// last open of its file in this process ends.
#include "core/tessarin_core_export.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tessarin {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

class TESSARIN_CORE_EXPORT OpenFileTable {
public:
    enum class Access { ReadOnly, ReadWrite };
    enum class Share { Shared, Exclusive };

    // Opens an existing file; answers the descriptor, or -1 with a reason in
    // `error` (sharing conflicts say that the file is in use). A file opened
    // to be written must not be a symbolic link (errno is then ELOOP). The
    // descriptor is always of the file the name leads to once the share
    // lock is held: a file another program renamed another over meanwhile
    // is let go and the new one opened.
    static int open(const std::filesystem::path& path, Access access, Share share, std::string& error);
    // Ends one open made by open().
    static void close(int fd);

    // Whether the file is open in this process, or (by its share lock) in
    // another one.
    static bool isInUse(const std::filesystem::path& path);
    static bool isOpenHere(const std::filesystem::path& path);
    // Whether another process has the file open (by its share lock), also
    // where this one has it open too.
    static bool isOpenElsewhere(const std::filesystem::path& path);

    static FileIdentity identityOf(int fd);

    // For tests of an open that races another program's change of the file:
    // `action` runs once, in the next open, after the file is opened by its
    // name and before its share lock is taken.
    static void runBeforeLock(std::function<void()> action);

private:
    static int openOnce(const std::filesystem::path& path, Access access, Share share, std::string& error);
};

} // namespace tessarin
