/*
 * Builds one tab-separated, single-line record from an automation error and its time, encodes it
 * as Windows-1252 with CR LF, and appends it to the log through a descriptor opened with O_APPEND
 * for that one record. Failures come back as the system's text for errno; an empty text means
 * success.
 */
#include "base/error_log_file.h"

#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "fennick/program_folder.h"
#include "win/date_format.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin::base {
namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A line break inside a description would split one error over several lines.
QString oneLine(QString text) {
    // The pair is replaced first, so "a\r\nb" becomes "a b" with one space instead of two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

ErrorLogFile ErrorLogFile::inProgramFolder() {
    return ErrorLogFile(fennick::programFolder() + QStringLiteral("FEHLER.LOG"));
}

QString errorCodeText(std::int32_t code) {
    // The code is read as unsigned 32 bits: -1 gives "0xFFFFFFFF", 255 gives "0x000000FF".
    return QStringLiteral("0x") +
           QString::number(std::uint32_t(code), 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

QString ErrorLogFile::append(const ipc::AutomationError& error, const QDateTime& when) const {
    const QString line = win::dateText(when.date()) + u'\t' + when.toString(QStringLiteral("HH:mm:ss")) +
                         u'\t' + error.subsystem() + u'\t' + errorCodeText(error.code()) + u'\t' +
                         oneLine(error.operation()) + u'\t' + oneLine(error.description());
    const std::string bytes = toCp1252(line.toStdString()) + "\r\n";

    // A log copied from another system may be spelled in other capitals.
    const std::filesystem::path target = resolvePath(path_.toStdString());
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemReason(errno);
    QString failure;
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0 && failure.isEmpty()) {
        const ssize_t written = ::write(fd, data, left);
        // An interrupted write is retried; a write of zero bytes is reported as no space left,
        // which ends the loop.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            failure = systemReason(errno);
        else if (written == 0)
            failure = systemReason(ENOSPC);
        else {
            // A partial write moves past the bytes taken and writes the rest in the next pass.
            data += written;
            left -= size_t(written);
        }
    }
    // A close error is reported only when no write failed before it.
    if (::close(fd) != 0 && failure.isEmpty())
        failure = systemReason(errno);
    return failure;
}

} // namespace tessarin::base
