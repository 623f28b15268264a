/*
 * Lists the entries of a folder whose names match a wildcard mask, without regard to case. MyDir
 * splits the mask at its last slash into folder and pattern. It finds the folder on disk without
 * regard to case and lists everything in it, sorted by name. It keeps each name that matchesMask
 * accepts. Pattern and names are both turned into upper-case Windows-1252 first, so matches
 * compares them byte by byte.
 */
#include "utility/my_dir.h"

#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "win/current_folder.h"
#include "win/local_time.h"

#include <QDir>
#include <QFileInfo>

namespace tessarin::utility {

namespace {

// Recursive match where '?' takes any one character and '*' any run, the empty run included; a run
// of stars counts as one. Example: "A*C" against "ABBC" tries "C" against "BBC", then "BC", then
// "C", which matches.
bool matches(const char* pattern, const char* name) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            while (pattern[1] == '*')
                ++pattern;
            for (const char* rest = name;; ++rest) {
                if (matches(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name || (*pattern != '?' && *pattern != *name))
            return false;
    }
    // The pattern is used up, so the match holds only if the name is used up too.
    return !*name;
}

// Windows wildcards: a name without an extension also matches as "name.", so
// "*.*" and "KARDUNE.*" take names without a dot.
bool matchesMask(const std::string& upperPattern, const QString& name) {
    const std::string upperName = tessarin::upperCp1252(tessarin::toCp1252(name.toStdString()));
    if (matches(upperPattern.c_str(), upperName.c_str()))
        return true;
    // Example: "README" fails "*.*" as it stands but matches as "README.".
    return upperName.find('.') == std::string::npos &&
           matches(upperPattern.c_str(), (upperName + ".").c_str());
}

} // namespace

QList<MyDirEntry> MyDir(const QString& mask) {
    QList<MyDirEntry> entries;
    const qsizetype slash = mask.lastIndexOf(u'/');
    const QString pattern = mask.mid(slash + 1);
    // Without a slash the whole mask is the pattern for the current folder; a mask like "/X*"
    // lists the root.
    const QString folderPart = slash < 0    ? tessarin::win::currentFolder()
                               : slash == 0 ? "/"
                                            : mask.left(slash);
    // A mask ending in "/" has an empty pattern and lists nothing.
    if (pattern.isEmpty())
        return entries;
    const auto folder = tessarin::findExistingPath(folderPart.toStdString());
    if (!folder || !QFileInfo(QString::fromStdString(folder->string())).isDir())
        return entries;

    const std::string upperPattern = tessarin::upperCp1252(tessarin::toCp1252(pattern.toStdString()));
    const QFileInfoList found =
        QDir(QString::fromStdString(folder->string()))
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : found) {
        if (!matchesMask(upperPattern, info.fileName()))
            continue;
        MyDirEntry entry;
        entry.name = info.fileName();
        entry.size = info.isDir() ? 0 : info.size();
        // The write time goes through UTC so that toLocalTime applies the offset in force at that
        // moment.
        const QDateTime written = tessarin::win::toLocalTime(info.lastModified().toUTC());
        entry.date = written.date();
        entry.time = written.toString(QStringLiteral("HH:mm:ss"));
        entries << entry;
    }
    return entries;
}

} // namespace tessarin::utility
