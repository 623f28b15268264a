#pragma once
// Small helpers for tests that work on real files in temporary folders.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace tessarin::testing {

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every file and folder below `root` by its relative path, with a file's
// bytes: two of them are equal when nothing below was written, made or
// removed.
inline QMap<QString, QByteArray> filesBelow(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        files.insert(relative, it.fileInfo().isDir() ? QByteArrayLiteral("<folder>") : readBytes(path));
    }
    return files;
}

// Writes `name` in `dir`: a program that records the folder it runs in and
// then its arguments, one a line, to "out.txt" beside itself.
inline QString writeArgumentRecorder(const QTemporaryDir& dir,
                                     const QString& name = QStringLiteral("rec.sh")) {
    const QString path = dir.filePath(name);
    writeBytes(path,
               "#!/bin/sh\nout=\"$(dirname \"$0\")/out.txt\"\npwd > \"$out.tmp\"\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\nmv \"$out.tmp\" \"$out\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The lines of `path` once a started program has written it; the program
// runs on its own, so this waits for it up to ten seconds.
inline QStringList waitForLines(const QString& path) {
    for (int i = 0; i < 1000 && !QFile::exists(path); ++i)
        QThread::msleep(10);
    return QString::fromUtf8(readBytes(path)).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace tessarin::testing
