/*
 * Reads INI files into shared IniDocument objects and keeps the last read of each path with a
 * FileStamp, so a cached read parses again only when the file's device, inode, size or times
 * differ. readProfileFile always reads afresh, readCachedProfileFile goes through the cache, and
 * forgetCachedProfileFile drops a path after a write. Refusals go through reportOnce, which tells
 * the installed handler, or the log when none is set, once per path and file state.
 */
#include "win/profile_cache.h"

#include "core/cp1252.h"

#include <QFile>
#include <QLoggingCategory>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace tessarin::win {
namespace {

Q_LOGGING_CATEGORY(profileLog, "tessarin.win.profile", QtWarningMsg)

// What tells one state of a file from the next: a write by rename makes a
// new file, a write in place changes the size or the times.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // Seconds and nanoseconds are joined into one number, so two writes within the same second
    // still differ.
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;

    static FileStamp of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size,
                std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    }
    bool operator==(const FileStamp& other) const {
        return std::tie(device, inode, size, modified, changed) ==
               std::tie(other.device, other.inode, other.size, other.modified, other.changed);
    }
};

// Shared by every report: reported holds the stamp last reported per path, and the handler is
// called outside the mutex.
struct Refusals {
    std::mutex mutex;
    std::function<void(const QString&)> handler;
    std::map<QString, FileStamp> reported;
};

Refusals& refusals() {
    static Refusals instance;
    return instance;
}

// Tells the handler `text` once per state of the file.
void reportOnce(const QString& path, const FileStamp& stamp, const QString& text) {
    Refusals& all = refusals();
    std::function<void(const QString&)> handler;
    {
        std::lock_guard guard(all.mutex);
        const auto known = all.reported.find(path);
        // The same path with an unchanged stamp was already told; a changed file reports again.
        if (known != all.reported.end() && known->second == stamp)
            return;
        all.reported[path] = stamp;
        handler = all.handler;
    }
    if (handler)
        handler(text);
    else
        qCWarning(profileLog).noquote() << text;
}

void reportTooLarge(const QString& path, const FileStamp& stamp) {
    const QString text =
        QStringLiteral("Die INI-Datei \"%1\" ist mit %2 Bytes zu groß (erlaubt sind höchstens %3 MB).\r\n"
                       "Sie wird weder gelesen noch geändert; es gelten die Voreinstellungen.")
            .arg(path)
            .arg(qint64(stamp.size))
            .arg(maxProfileFileBytes >> 20);
    reportOnce(path, stamp, text);
}

// The file read through one descriptor, with the stamp of what was read.
ProfileRead readOpenFile(QFile& file, const QString& path, FileStamp& stamp) {
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return {ProfileRead::Unreadable, nullptr};
    stamp = FileStamp::of(st);
    if (st.st_size > maxProfileFileBytes) {
        reportTooLarge(path, stamp);
        return {ProfileRead::TooLarge, nullptr};
    }
    // Read no more than the bound even when the file grows meanwhile.
    const QByteArray bytes = file.read(maxProfileFileBytes + 1);
    if (bytes.size() > maxProfileFileBytes) {
        reportTooLarge(path, stamp);
        return {ProfileRead::TooLarge, nullptr};
    }
    return {ProfileRead::Read, std::make_shared<const IniDocument>(QString::fromStdString(
                                   fromCp1252(std::string_view(bytes.constData(), bytes.size()))))};
}

ProfileRead readStamped(const QString& path, FileStamp& stamp) {
    QFile file(path);
    // A file that exists but will not open is Unreadable; one that does not exist is Missing.
    if (!file.open(QIODevice::ReadOnly))
        return {file.exists() ? ProfileRead::Unreadable : ProfileRead::Missing, nullptr};
    return readOpenFile(file, path, stamp);
}

// The few INI files of a run, each as last read.
class ProfileCache {
public:
    static ProfileCache& instance() {
        static ProfileCache cache;
        return cache;
    }

    // A stat matching the kept stamp returns the kept read; otherwise the file is read again and
    // stamped through the descriptor it was read from.
    ProfileRead read(const QString& path) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            const FileStamp now = FileStamp::of(st);
            std::lock_guard guard(mutex_);
            const auto known = files_.find(path);
            if (known != files_.end() && known->second.stamp == now)
                return known->second.read;
        }
        FileStamp stamp;
        const ProfileRead read = readStamped(path, stamp);
        std::lock_guard guard(mutex_);
        // Missing and Unreadable results are not kept, so the next read looks again; TooLarge is
        // kept, so an unchanged oversized file is not read again.
        if (read.state != ProfileRead::Read && read.state != ProfileRead::TooLarge) {
            files_.erase(path);
            return read;
        }
        // Past 32 paths the whole map is dropped, and only when the path is new.
        if (files_.size() >= kMaxFiles && !files_.count(path))
            files_.clear(); // a run reads a handful of INI files; tests read many
        files_[path] = {stamp, read};
        return read;
    }

    void forget(const QString& path) {
        std::lock_guard guard(mutex_);
        files_.erase(path);
    }

private:
    static constexpr std::size_t kMaxFiles = 32;
    struct Entry {
        FileStamp stamp;
        ProfileRead read;
    };
    std::mutex mutex_;
    std::map<QString, Entry> files_;
};

} // namespace

ProfileRead readProfileFile(const QString& path) {
    FileStamp stamp;
    return readStamped(path, stamp);
}

ProfileRead readCachedProfileFile(const QString& path) {
    return ProfileCache::instance().read(path);
}

void forgetCachedProfileFile(const QString& path) {
    ProfileCache::instance().forget(path);
}

void reportRefusedProfileWrite(const QString& path, const QString& text) {
    struct stat st {};
    // A path stat cannot reach reports under a default stamp, so repeated refusals for it are told
    // once.
    reportOnce(path, ::stat(QFile::encodeName(path).constData(), &st) == 0 ? FileStamp::of(st) : FileStamp(),
               text);
}

// Installing a handler clears reported, so the new handler hears every refusal once again.
void setProfileRefusalHandler(std::function<void(const QString& text)> handler) {
    Refusals& all = refusals();
    std::lock_guard guard(all.mutex);
    all.handler = std::move(handler);
    all.reported.clear();
}

} // namespace tessarin::win
