#pragma once
// A help display for one help file, with the error reports in German-captioned
// boxes: it opens the file with the desktop's viewer and remembers why the
// last attempt failed.
#include "base/tessarin_app_base_export.h"

#include <QString>

namespace tessarin::base {

class TESSARIN_APP_BASE_EXPORT MYHELP {
public:
    enum Error { NoError = 0, CannotOpen = 1, OutOfMemory = 2, InvalidKey = 3, Unknown = 4 };

    explicit MYHELP(QString helpFile) : helpFile_(std::move(helpFile)) {}

    // Opens the help file; false, with the error CannotOpen, when nothing
    // could show it.
    bool Show();
    // The error of the last operation; 1 to 4 are reported in a box.
    int HELPERROR() const;

    // The report for an error number, empty for none.
    static QString errorText(int error);

    const QString& helpFile() const { return helpFile_; }

private:
    QString helpFile_;
    int error_ = NoError;
};

} // namespace tessarin::base
