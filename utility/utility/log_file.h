#pragma once
// The program's text log: lines go to the file at once, each ended with
// CR LF, in Windows-1252; stamped lines carry the date in the program's date
// format and the time of day. Nothing reports a failure: a log whose file cannot be opened loses its
// lines.
#include "utility/stavelor_export.h"
#include <QString>

namespace tessarin::utility {

class STAVELOR_EXPORT LogFile {
public:
    // Opens `fileName`. With `append` and an existing file, the new lines go
    // after a separator line of 30 "*" and an empty line; otherwise the file
    // is created empty (an existing one is emptied).
    explicit LogFile(const QString& fileName, bool append = false);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    LogFile& Write(const QString& text);
    // The date in the program's date format ("dd.mm.yyyy" as the program
    // sets it), TAB, "hh:mm:ss" (24 hours), TAB, the text.
    LogFile& WriteDateTime(const QString& text);
    LogFile& Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace tessarin::utility
