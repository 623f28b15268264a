#pragma once
// Deleting, copying over and renaming files the way Windows does it: a file
// that is open in this process (the open-file table) or held open by another
// process (its share lock) is refused with a sharing violation, so nothing
// pulls a table away from under a program that uses it. Every file operation
// of the system goes through these.
#include "win/tessarin_win_export.h"
#include "win/win_status.h"

#include <filesystem>

namespace tessarin::win {

// The file, found without regard to case. Answers StatusSuccess,
// StatusFileNotFound, StatusSharingViolation or StatusAccessDenied.
TESSARIN_WIN_EXPORT long deleteFile(const std::filesystem::path& path);
// Copies the bytes and the last-write time; the target is replaced only as a
// whole. StatusFileExists when the target exists and failIfExists is set.
TESSARIN_WIN_EXPORT long copyFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                  bool failIfExists);
// Renames or moves a file; an existing target answers StatusAlreadyExists.
TESSARIN_WIN_EXPORT long moveFile(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace tessarin::win
