#pragma once
// The index files are disposable: every table rebuilds a missing one when it
// opens its table. The reorganisation deletes them, and "REORG.TXT" in the
// program folder names the files that the next start deletes before any
// table is opened, so that files held open in the previous run go as well.
// Its entries are masks of index files (".NTX", ".CDX", ".IDX") in the
// program folder ("VUV\") or in one of its siblings ("SYS\"); anything that
// would reach elsewhere or other files is skipped and logged.
#include "shell/tessarin_app_shell_export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tessarin::shell {

// A "REORG.TXT" entry turned into a folder and a file mask.
struct ReorgMask {
    QString folder; // with a trailing separator
    QString mask;   // wildcards * and ?, matched without regard to case
};

// What an entry asks for, or the reason it is skipped (empty for a blank
// entry or a comment, which are skipped silently).
struct ReorgEntry {
    std::optional<ReorgMask> mask;
    QString skipReason;
};

// The entry of "REORG.TXT" as it is read relative to the parent of
// `programFolder`: "VUV\*.NTX" is the program folder, "SYS\*.NTX" a sibling.
TESSARIN_APP_SHELL_EXPORT ReorgEntry parseReorgEntry(const QString& entry, const QString& programFolder);

// The entries of the file's text: CR LF, LF and "|" separate them.
TESSARIN_APP_SHELL_EXPORT QStringList splitReorgText(const QString& text);

// Deletes the index files of `folder` that match `mask` (files only, found
// without regard to case, in name order; a file of any other kind stays),
// telling `deleting` each name first. A file that is open stays; the names
// of those another program holds open are answered, not those only this
// program holds.
QStringList deleteMatchingFiles(const QString& folder, const QString& mask,
                                const std::function<void(const QString&)>& deleting = {});

// Writes "REORG.TXT" with the program folder's index files; false when it
// could not be written, which leaves any earlier file as it was.
TESSARIN_APP_SHELL_EXPORT bool writeReorgRequest(const QString& programFolder);

// At start: deletes what "REORG.TXT" names, then builds the index files that
// no table class builds as it opens its table (the master catalogue's).
TESSARIN_APP_SHELL_EXPORT void CHKREORG();

} // namespace tessarin::shell
