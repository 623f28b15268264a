#pragma once
// The program's error log: every error that reaches the runtime's default
// error handler is appended to "FEHLER.LOG" in the program folder, one line
// each, so that a support call can see what went wrong and when. The file is
// only ever appended to, by one write per line, so that several programs
// sharing the folder never overwrite each other's lines.
#include "ipc/automation_error.h"

#include <QDateTime>
#include <QString>

namespace tessarin::base {

class ErrorLogFile {
public:
    explicit ErrorLogFile(QString path) : path_(std::move(path)) {}
    // "FEHLER.LOG" in the program folder, wherever the program was started from.
    static ErrorLogFile inProgramFolder();

    const QString& path() const { return path_; }

    // Appends the line of `error` at `when`: date, time, subsystem, code,
    // operation and description, separated by TAB and ended by CR LF, in
    // Windows-1252. Answers an empty text once the line is written, else why
    // it could not be.
    QString append(const ipc::AutomationError& error, const QDateTime& when) const;

private:
    QString path_;
};

// The code as the system shows it: eight hex digits after "0x".
QString errorCodeText(std::int32_t code);

} // namespace tessarin::base
