/*
 * Finds the desktop's default application for a file. The file's MIME type comes from
 * QMimeDatabase. The type and then each of its ancestors are looked up first in the parsed
 * "mimeapps.list" files of the config and data locations, then in the "mimeinfo.cache" files of
 * the application folders. readKeyFile turns each file into a group → key → value map, and
 * associated walks those maps in order. applicationOf accepts an id only when its desktop entry
 * exists, is not hidden and has a command, and it splits that entry's Exec line into program and
 * arguments. startApplication launches the result detached.
 */
#include "projects/desktop_application.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace tessarin::projects {

namespace {

using KeyFile = QHash<QString, QHash<QString, QString>>; // group -> key -> raw value

// The groups and keys of a desktop-entry style file ("[Group]", "Key=Value",
// "#" comments); localised keys are kept under their full name.
KeyFile readKeyFile(const QString& path) {
    KeyFile groups;
    QFile file(path);
    // A missing or unreadable file gives an empty map, so an absent association file simply
    // contributes nothing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return groups;
    }
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // Lines before the first header land in the group "".
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The first occurrence of a key wins, and a line starting with "=" is skipped;
        // "text/plain=a.desktop;b.desktop;" stores "a.desktop;b.desktop;" under "text/plain".
        if (equals > 0 && !groups[group].contains(line.left(equals).trimmed())) {
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return groups;
}

QStringList idList(const QString& value) {
    // "a.desktop;b.desktop;" gives two ids; the trailing semicolon yields no empty one.
    return value.split(u';', Qt::SkipEmptyParts);
}

QStringList applicationFolders() {
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders << data + QStringLiteral("/applications");
    }
    return folders;
}

// Where the associations are kept, most important first.
QStringList mimeappsFiles() {
    QStringList files;
    // User and system config locations come first, in QStandardPaths order, then the data folders'
    // copies.
    for (const QString& config : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        files << config + QStringLiteral("/mimeapps.list");
    }
    for (const QString& folder : applicationFolders()) {
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

QString desktopEntryPath(const QString& id) {
    // The id is joined as a plain file name; the first folder that holds it wins.
    for (const QString& folder : applicationFolders()) {
        const QString path = folder + u'/' + id;
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

// The command of an Exec value split into words, its escapes undone and the
// placeholders for files, URLs, icon, name and location left out.
QStringList commandWords(const QString& exec) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    // The "%" check runs before the quote handling, so codes are dropped inside quotes too. "%%"
    // gives a literal "%", a lone trailing "%" is kept as text, and a backslash inside quotes
    // takes the next character literally. For example, `"my app" --new %U` gives ["my app",
    // "--new"].
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == u'%') {
                word += u'%';
                inWord = true;
            }
        } else if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else {
                word += c;
            }
        } else if (c == u'"') {
            // Setting inWord here makes `""` produce an empty word rather than none.
            quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord) {
                words << word;
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words << word;
    }
    return words;
}

// A string value of a desktop entry with its escapes undone.
QString unescaped(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // "\s", "\t" and "\n" become blank, tab and newline; any other escaped character stands
        // for itself, and a trailing backslash is kept.
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            text += value.at(i);
            continue;
        }
        const QChar next = value.at(++i);
        text += next == u's' ? QChar(u' ') : next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
    }
    return text;
}

std::optional<DesktopApplication> applicationOf(const QString& id) {
    const QString path = desktopEntryPath(id);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // A missing entry file or group gives an empty hash: Hidden then fails its test and Exec is
    // empty, so the id is rejected.
    const QHash<QString, QString> entry = readKeyFile(path).value(QStringLiteral("Desktop Entry"));
    // A hidden entry counts as not installed, so the search goes on with the next id.
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true")) {
        return std::nullopt;
    }
    const QStringList words = commandWords(unescaped(entry.value(QStringLiteral("Exec"))));
    if (words.isEmpty()) {
        return std::nullopt;
    }
    return DesktopApplication{id, words.first(), words.mid(1)};
}

// The first installed application that a group of the association files
// lists for the type.
std::optional<DesktopApplication> associated(const QList<KeyFile>& lists, const QString& group,
                                             const QString& mimeType) {
    // Files are tried in the given order and ids in listed order; an id that fails applicationOf
    // falls through to the next.
    for (const KeyFile& list : lists) {
        for (const QString& id : idList(list.value(group).value(mimeType))) {
            if (auto application = applicationOf(id)) {
                return application;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<DesktopApplication> defaultApplicationFor(const QString& fileName) {
    const QMimeDatabase database;
    // An existing file is typed by its content; a path that is not a file is typed by its
    // extension only.
    const QMimeType type = QFileInfo(fileName).isFile()
                               ? database.mimeTypeForFile(fileName)
                               : database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The default type means nothing better was recognised, so no application is looked for.
    if (!type.isValid() || type.isDefault()) {
        return std::nullopt;
    }
    QList<KeyFile> lists;
    for (const QString& file : mimeappsFiles()) {
        lists << readKeyFile(file);
    }
    QList<KeyFile> caches;
    for (const QString& folder : applicationFolders()) {
        caches << readKeyFile(folder + QStringLiteral("/mimeinfo.cache"));
    }
    QStringList types{type.name()};
    for (const QString& ancestor : type.allAncestors()) {
        // application/octet-stream is left out, so an association made for it is never chosen.
        if (ancestor != QLatin1String("application/octet-stream")) {
            types << ancestor;
        }
    }
    // Every source is exhausted for one type before its parent is tried. For text/x-csrc with
    // ancestor text/plain, a cache entry for text/x-csrc beats a default set for text/plain.
    for (const QString& name : types) {
        if (auto application = associated(lists, QStringLiteral("Default Applications"), name)) {
            return application;
        }
        if (auto application = associated(lists, QStringLiteral("Added Associations"), name)) {
            return application;
        }
        if (auto application = associated(caches, QStringLiteral("MIME Cache"), name)) {
            return application;
        }
    }
    return std::nullopt;
}

bool startApplication(const DesktopApplication& application, const QString& folder) {
    // No document is passed; `folder` becomes the working directory, and false means the process
    // could not be launched.
    return QProcess::startDetached(application.program, application.arguments, folder);
}

} // namespace tessarin::projects
