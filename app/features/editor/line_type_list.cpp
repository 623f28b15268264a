/*
 * Gathers the ".LIN" files of the support folders and reads a line type name from each line that
 * begins with "*", up to the first comma, decoding it as CP1252. readLineTypes reads the files on
 * every call. LineTypeCache keeps one list per joined folders and units and stores per-file stamps
 * (path, modification time in milliseconds, size). The file list is rebuilt on each call, so
 * adding or removing a file also changes the stamps.
 */
#include "editor/line_type_list.h"

#include "base/common_helpers.h"
#include "core/cp1252.h"
#include "utility/my_dir.h"
#include "win/upper_name.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace tessarin::editor {

namespace {

// The standard file of the other drawing units is left out; the tests are on
// containment, so "MYACAD.LIN" counts as "ACAD.LIN".
bool taken(const QString& fileName, bool metric) {
    const QString name = win::upperName(fileName);
    // With metric units only ACADISO is kept; otherwise only ACAD is kept.
    if (name.contains(QLatin1String("ACADISO.LIN"))) {
        return metric;
    }
    if (name.contains(QLatin1String("ACAD.LIN"))) {
        return !metric;
    }
    return true;
}

} // namespace

QStringList lineTypeFiles(const QStringList& folders, bool metric) {
    QStringList files;
    for (const QString& folder : folders) {
        if (folder.trimmed().isEmpty()) {
            continue;
        }
        const QString fullFolder = base::MAKEFULLPATHNAME(folder.trimmed());
        for (const utility::MyDirEntry& entry : utility::MyDir(fullFolder + QStringLiteral("*.LIN"))) {
            if (taken(entry.name, metric)) {
                files << fullFolder + entry.name;
            }
        }
    }
    return files;
}

QStringList lineTypesOfFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList names;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Both CR and LF are chopped, so a CRLF file yields the same names as an LF file.
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        const int comma = line.indexOf(',');
        // Example: "*DASHED,Dashed __ __" gives "DASHED", the bytes between the star and the
        // comma. A line "*,x" gives an empty name.
        if (line.startsWith('*') && comma > 0) {
            names << QString::fromStdString(fromCp1252(std::string_view(line.constData() + 1, comma - 1)));
        }
    }
    return names;
}

namespace {

// "continuous", then the names of the files in their order.
QStringList lineTypesOfFiles(const QStringList& files) {
    QStringList names{QStringLiteral("continuous")};
    for (const QString& file : files) {
        names << lineTypesOfFile(file);
    }
    return names;
}

QStringList stampsOf(const QStringList& files) {
    QStringList stamps;
    for (const QString& file : files) {
        const QFileInfo info(file);
        stamps << file + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                      QLatin1Char('|') + QString::number(info.size());
    }
    return stamps;
}

} // namespace

QStringList readLineTypes(const QStringList& folders, bool metric) {
    return lineTypesOfFiles(lineTypeFiles(folders, metric));
}

QHash<QString, LineTypeCache::Entry>& LineTypeCache::lists() {
    static QHash<QString, Entry> cached;
    return cached;
}

QStringList LineTypeCache::lineTypes(const QStringList& folders, bool metric) {
    // Example: folders {"A", "B"} with metric units give the key "A;B|1".
    const QString key =
        folders.join(QLatin1Char(';')) + (metric ? QStringLiteral("|1") : QStringLiteral("|0"));
    const QStringList files = lineTypeFiles(folders, metric);
    const QStringList stamps = stampsOf(files);
    auto it = lists().find(key);
    // The stamp lists compare in order, so any file added, removed, changed or reordered misses
    // the cache and replaces the entry.
    if (it == lists().end() || it->fileStamps != stamps) {
        it = lists().insert(key, Entry{stamps, lineTypesOfFiles(files)});
    }
    return it->names;
}

void LineTypeCache::clear() {
    // After clearing, the next lineTypes call reads every file again.
    lists().clear();
}

} // namespace tessarin::editor
