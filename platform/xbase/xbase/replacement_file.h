#pragma once
// A file written beside another and then put in its place whole, while the
// other is open exclusively here. Until then it has no name where the file
// system allows (named beside the target where not), so that a process
// ended while writing it leaves the old file as it was and nothing beside
// it; it is named only for the moment between its last write and taking the
// target's place. Once in place it is open through the open-file table,
// exclusively, and the caller takes its descriptor in place of the old one's.
#include "xbase/file_io.h"
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tessarin::xbase {

class ReplacementFile {
public:
    // The new file beside `target`, empty, with the owner (where the
    // process may set it), group, mode and extended attributes of the open
    // `targetFd`. A target with more than one name, or whose group or
    // attributes the new file cannot be given, fails here, before anything
    // is written.
    ReplacementFile(std::filesystem::path target, int targetFd);
    // A file not put in place is removed.
    ~ReplacementFile();
    // Removes the files that processes ended before their replacement was
    // in place left named beside `target` ("<name>.tmp<process>"): not one
    // whose process runs here, nor one a process holds the share lock of,
    // nor one open in any process on this machine where the file system
    // tells (by a lease, which it grants only on a file open nowhere else).
    TESSARIN_XBASE_EXPORT static void removeLeftBeside(const std::filesystem::path& target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Whether the file could be made; the failure names the target.
    const Status& status() const { return status_; }
    Status write(const void* bytes, std::size_t size, std::uint64_t offset);
    // Hands what was written to the disk: the name it then takes must never
    // lead to a file whose bytes are not there yet.
    Status sync();
    // Names the file beside the target and opens it exclusively, so that
    // nobody else opens it once it has the target's name.
    Status open();
    // Whether the target's name still leads to the file open as targetFd,
    // as it was when this was made; else it names the change.
    Status targetAsItWas();
    // Puts it in the target's place (the old file keeps only the
    // descriptors open on it) and answers its descriptor, now the caller's
    // to close through the open-file table. Only while the target is as it
    // was: a file another program put there or changed meanwhile is not
    // replaced.
    Status replaceTarget(int& fd);

private:
    Status failure(const char* what) const;
    // The failure to give the file its name beside the target.
    Status nameFailure(const char* what, const std::filesystem::path& name) const;
    std::filesystem::path target_;
    FileStamp targetStamp_;
    std::filesystem::path name_; // beside the target, while it has one
    int writeFd_ = -1;           // the descriptor it is written through
    int openFd_ = -1;            // the exclusive open, once named
    Status status_ = Status::success();
};

} // namespace tessarin::xbase
