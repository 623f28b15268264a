#pragma once
// One file path and its parts, as the system's file objects offer them.
// Linux has no drive letters: Drive is always empty.
#include "win/tessarin_win_export.h"
#include <QString>

namespace tessarin::win {

class TESSARIN_WIN_EXPORT FileSpec {
public:
    FileSpec() = default;
    explicit FileSpec(const QString& fullPath) : fullPath_(fullPath) {}

    QString Drive() const { return {}; }
    // The folder with its trailing "/", "" when the path has none.
    QString Path() const;
    // The base name without its extension.
    QString FileName() const;
    // The extension with its dot (".INI"), "" when there is none.
    QString Extension() const;
    QString FullPath() const { return fullPath_; }
    void SetFullPath(const QString& fullPath) { fullPath_ = fullPath; }

private:
    qsizetype nameStart() const;
    qsizetype extensionStart() const;
    QString fullPath_;
};

} // namespace tessarin::win
