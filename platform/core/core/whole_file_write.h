#pragma once
// A file written whole in the place of the one at its name (a settings file,
// an export, a picture): the old file stays as it was until the new one is
// complete, and the new one is, to every user and every name, the file that
// stood there. Standard library and POSIX only, so that the tools with and
// without Qt share it.
#include "core/tessarin_core_export.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// What writeFileWhole answers: written, failed with a system error, or
// refused before anything was written because the new file could not be
// what the old one was.
class [[nodiscard]] WholeFileWrite {
public:
    // Written where `error` (an errno) is 0, failed otherwise.
    static WholeFileWrite ofError(int error) { return WholeFileWrite(error, {}); }
    static WholeFileWrite refused(std::string why) { return WholeFileWrite(0, std::move(why)); }

    bool ok() const { return error_ == 0 && refusal_.empty(); }
    explicit operator bool() const { return ok(); }
    // The errno of what failed; 0 where the file was written or refused.
    int error() const { return error_; }
    // Why the file was refused, in German; empty otherwise.
    const std::string& refusal() const { return refusal_; }
    // The German line that says what became of `file`.
    TESSARIN_CORE_EXPORT std::string message(const std::string& file) const;

private:
    WholeFileWrite(int error, std::string refusal) : error_(error), refusal_(std::move(refusal)) {}
    int error_ = 0;
    std::string refusal_;
};

// The file that a write of `path` really changes: the final target of a
// symbolic link (also one in another folder), as an absolute path. Whoever
// must exclude other writers of `path` locks in this file's folder, where
// writeFileWhole puts the new file in its place.
TESSARIN_CORE_EXPORT std::filesystem::path fileReallyWritten(const std::filesystem::path& path);

// The answer to a write of `path` where a symbolic link stands that leads
// to no file, nowhere or round in a circle: refused, since the write would
// put a plain file in the link's place and never make the file it leads
// to. Nullopt where no such link stands there.
TESSARIN_CORE_EXPORT std::optional<WholeFileWrite> refusalOfLinkToNoFile(const std::filesystem::path& path);

// Writes `bytes` as the file `path`, whole or not at all: into a new file in
// the folder of the file really written, every write checked, handed to the
// disk, and only then renamed over it; a link keeps leading to the new file.
// The new file gets the old one's group, mode, ACL and extended attributes,
// and its owner where the process may set it; a file that would lose one of
// them, or that has a second name (which would go on showing the old
// bytes), is refused before anything is written. A file the process may not
// write is refused as opening it to write would refuse it. A device or pipe
// in the place of `path` is written directly; a symbolic link there that
// leads to no file (nowhere, or round in a circle) is refused. The new file
// has a name beside the target (hidden, ".NAME.tessarin-neu") only for the
// moment before it takes the target's place, or, where the file system
// makes no file without a name, while it is written. Writers of one file
// take turns at that name: the next waits while a writer holds the file
// there, and removes what a writer ended on the way left. Nothing changes at
// `path` unless it is written.
TESSARIN_CORE_EXPORT WholeFileWrite writeFileWhole(const std::filesystem::path& path, std::string_view bytes);

} // namespace tessarin
