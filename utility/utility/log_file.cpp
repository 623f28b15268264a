#include "utility/log_file.h"

#include "win/date_format.h"

#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "win/local_time.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin::utility {

LogFile::LogFile(const QString& fileName, bool append) {
    const std::filesystem::path wanted = fileName.toStdString();
    const auto existing = tessarin::findExistingPath(wanted);
    // Every write goes to the end of the file, so lines of several programs
    // sharing an appended log never overwrite each other.
    if (append && existing) {
        fd_ = ::open(existing->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        // The separator carries its own line end, so an empty line follows it.
        if (fd_ >= 0)
            Write(QString(30, u'*') + QStringLiteral("\r\n"));
        return;
    }
    const std::filesystem::path target = existing ? *existing : tessarin::resolvePath(wanted);
    fd_ = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
}

LogFile::~LogFile() {
    Close();
}

LogFile& LogFile::Write(const QString& text) {
    if (fd_ < 0)
        return *this;
    const std::string line = tessarin::toCp1252(text.toStdString()) + "\r\n";
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break; // the line is lost; later lines still try
        data += written;
        left -= size_t(written);
    }
    return *this;
}

LogFile& LogFile::WriteDateTime(const QString& text) {
    if (fd_ < 0)
        return *this;
    const QDateTime now = tessarin::win::localNow();
    return Write(tessarin::win::dateText(now.date()) + u'\t' + now.toString(QStringLiteral("HH:mm:ss")) +
                 u'\t' + text);
}

LogFile& LogFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    return *this;
}

} // namespace tessarin::utility
