#pragma once
// A file a tool is given to read (an import, a script), read whole, with the
// system's cause where it cannot be: Qt's own reason is English.
#include "core/system_error_text.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tessarin::tools {

// Answers 0 with the file's bytes, or the errno of what failed.
inline int readInputFile(const QString& path, QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return EIO;
    }
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? 0 : EIO;
}

// What a failed read of `what` ("Das Skript ...") is told, without its full
// stop.
inline QString inputFileFailure(const QString& what, int error) {
    if (error == ENOENT)
        return what + QStringLiteral(" wurde nicht gefunden");
    return what + QStringLiteral(" kann nicht gelesen werden: ") +
           QString::fromStdString(systemErrorText(error));
}

} // namespace tessarin::tools
