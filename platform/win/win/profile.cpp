#include "win/profile.h"

#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "core/whole_file_write.h"
#include "win/ini_document.h"
#include "win/profile_cache.h"

#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace tessarin::win {
namespace {

QString existingFile(const QString& fileName) {
    const auto found = findExistingPath(std::filesystem::path(fileName.toStdString()));
    return found ? QString::fromStdString(found->string()) : QString();
}

// The document of the file, read now (writers read afresh under their lock).
ProfileRead readFresh(const QString& fileName) {
    const QString path = existingFile(fileName);
    return path.isEmpty() ? ProfileRead{} : readProfileFile(path);
}

// The document of the file as the cache keeps it (readers).
ProfileRead readCached(const QString& fileName) {
    const QString path = existingFile(fileName);
    return path.isEmpty() ? ProfileRead{} : readCachedProfileFile(path);
}

bool writeDocument(const IniDocument& document, const QString& fileName) {
    // A file that its owner made read-only refuses the write, as it does on
    // Windows; so does one that would lose its group, rights or a name, and
    // a folder the user may not write. Each says why.
    const std::string file = resolvePath(fileName.toStdString()).string();
    const WholeFileWrite written = writeFileWhole(file, toCp1252(document.text().toStdString()));
    if (!written)
        reportRefusedProfileWrite(QString::fromStdString(file),
                                  QString::fromStdString(written.message(file)));
    return written.ok();
}

// Says why a file that cannot be read is not written either: a link in its
// place that leads to no file, or the file itself.
void reportUnreadableForWrite(const QString& fileName) {
    const std::string file = resolvePath(fileName.toStdString()).string();
    const std::optional<WholeFileWrite> link = refusalOfLinkToNoFile(file);
    const WholeFileWrite refused =
        link ? *link : WholeFileWrite::refused("Sie kann nicht gelesen werden und wird darum nicht ersetzt");
    reportRefusedProfileWrite(QString::fromStdString(file), QString::fromStdString(refused.message(file)));
}

// Holds an exclusive lock on a folder while a file in it is read, changed
// and renamed into place, so that two writers (threads or programs) never
// lose each other's entries. The lock is on the folder because the rename
// gives the file a new identity with every write; it is the folder of the
// file really written (a link's target), where the rename happens, so that
// writers by the file's name and through a link exclude each other.
class FolderLock {
public:
    explicit FolderLock(const QString& fileName) {
        const std::filesystem::path folder =
            fileReallyWritten(resolvePath(fileName.toStdString())).parent_path();
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

template <typename Edit> bool editDocument(const QString& fileName, bool createFile, Edit edit) {
    const FolderLock lock(fileName);
    const ProfileRead read = readFresh(fileName);
    // A file too large to be read is never replaced by what little was.
    if (read.state == ProfileRead::TooLarge)
        return false;
    if (read.state == ProfileRead::Unreadable) {
        reportUnreadableForWrite(fileName);
        return false;
    }
    IniDocument document;
    if (read.state == ProfileRead::Missing) {
        if (!createFile)
            return true;
    } else {
        document = *read.document;
    }
    if (!edit(document))
        return true; // nothing changed: the file is left as it is
    const bool written = writeDocument(document, fileName);
    forgetCachedProfileFile(QString::fromStdString(resolvePath(fileName.toStdString()).string()));
    return written;
}

bool holdsLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

bool holdsNameDelimiter(const QString& text) {
    return text.contains(u']') || text.contains(u'=');
}

// Text from other programs may spell a letter as its base and a combining
// accent; the file holds the composed letter, so names and values are
// composed before they are looked up, checked or written.
QString composed(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

struct ComposedEntry {
    QString section;
    QString key;
    QString value;
};

ComposedEntry composedEntry(const QString& section, const QString& key, const QString& value) {
    return {composed(section), composed(key), composed(value)};
}

QString refusalOf(const ComposedEntry& entry) {
    for (const QString* text : {&entry.section, &entry.key, &entry.value}) {
        const std::string character = firstCharacterNotInCp1252(text->toStdString());
        if (!character.empty())
            return QString::fromStdString(notInCp1252Message(
                QStringLiteral("Der Eintrag [%1] %2").arg(entry.section, entry.key).toStdString(), character,
                "das die Einstellungsdatei nicht speichern kann"));
    }
    return {};
}

QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

} // namespace

QString getPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize, const QString& fileName) {
    if (bufferSize <= 0)
        return {};
    const ProfileRead read = readCached(fileName);
    std::optional<QString> value =
        read.document ? read.document->value(composed(section), composed(key)) : std::nullopt;
    return (value ? *value : trimmedRight(defaultValue)).left(bufferSize - 1);
}

QStringList getPrivateProfileKeyNames(const QString& section, int bufferSize, const QString& fileName) {
    QStringList fitting;
    const ProfileRead read = readCached(fileName);
    if (!read.document)
        return fitting;
    qsizetype used = 1; // the NUL that ends the list
    for (const QString& name : read.document->keyNames(composed(section))) {
        used += name.size() + 1;
        if (used > bufferSize)
            break;
        fitting << name;
    }
    return fitting;
}

std::uint32_t getPrivateProfileInt(const QString& section, const QString& key, std::uint32_t defaultValue,
                                   const QString& fileName) {
    const ProfileRead read = readCached(fileName);
    const std::optional<QString> value =
        read.document ? read.document->value(composed(section), composed(key)) : std::nullopt;
    if (!value || value->isEmpty())
        return defaultValue;
    qsizetype i = 0;
    if (value->at(0) == u'-')
        return 0;
    if (value->at(0) == u'+')
        ++i;
    std::uint64_t number = 0;
    for (; i < value->size() && value->at(i).isDigit() && value->at(i).unicode() < 128; ++i) {
        number = number * 10 + (value->at(i).unicode() - u'0');
        if (number > UINT32_MAX)
            return UINT32_MAX;
    }
    return std::uint32_t(number);
}

bool isWritableProfileEntry(const QString& section, const QString& key, const QString& value) {
    const QString keyStart = key.trimmed().left(1);
    return !holdsLineBreakOrNul(section) && !holdsLineBreakOrNul(key) && !holdsLineBreakOrNul(value) &&
           !holdsNameDelimiter(section) && !holdsNameDelimiter(key) && keyStart != QLatin1String("[") &&
           keyStart != QLatin1String(";");
}

QString unstorableProfileTextRefusal(const QString& section, const QString& key, const QString& value) {
    return refusalOf(composedEntry(section, key, value));
}

bool writePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName) {
    const ComposedEntry entry = composedEntry(section, key, value);
    if (!isWritableProfileEntry(entry.section, entry.key, entry.value) || !refusalOf(entry).isEmpty())
        return false;
    return editDocument(fileName, true, [&](IniDocument& document) {
        return document.setValue(entry.section, entry.key, entry.value);
    });
}

bool deletePrivateProfileKey(const QString& section, const QString& key, const QString& fileName) {
    const ComposedEntry entry = composedEntry(section, key, QString());
    if (!isWritableProfileEntry(entry.section, entry.key))
        return false;
    return editDocument(fileName, false,
                        [&](IniDocument& document) { return document.removeKey(entry.section, entry.key); });
}

bool deletePrivateProfileSection(const QString& section, const QString& fileName) {
    const QString composedSection = composed(section);
    if (!isWritableProfileEntry(composedSection, QString()))
        return false;
    return editDocument(fileName, false,
                        [&](IniDocument& document) { return document.removeSection(composedSection); });
}

QString winIniPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tessarin/WIN.INI");
}

} // namespace tessarin::win
