#include "harrowin/db_auto_inc.h"

#include "core/case_insensitive_path.h"
#include "harrowin/harrowin_log.h"
#include "harrowin/value_conversion.h"
#include "win/upper_name.h"
#include "xbase/table.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace tessarin::harrowin {

namespace {

const QString searchKeyField = QStringLiteral("SEARCHKEY");
const QString counterField = QStringLiteral("COUNTER");
// How long a drawing waits for another one that holds the counter.
constexpr int lockWaitMs = 30000;

QString counterKey(const QString& name) {
    return win::upperName(name.trimmed());
}

std::function<QString()>& programFolderSource() {
    static std::function<QString()> folder;
    return folder;
}

// A bare name lies in the program folder; a name with a folder stays as given.
QString counterTableName(const QString& file) {
    const bool bare = !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'));
    return bare && programFolderSource() ? QDir(programFolderSource()()).filePath(file) : file;
}

} // namespace

void dbAutoInc::SetProgramFolder(std::function<QString()> folder) {
    programFolderSource() = std::move(folder);
}

dbAutoInc::dbAutoInc(const QString& file, bool shared, bool readOnly, const QString& driver) {
    const QString name = tableFileName(counterTableName(file));
    if (!tessarin::findExistingPath(name.toStdString()) && !readOnly) {
        // Several programs may start at once in an empty folder: only one
        // creates the table, the others open the one it made.
        bool exists = false;
        const xbase::Status created =
            xbase::Table::createNew(name.toStdString(), toStructure(Structure()), driverName(driver), exists);
        if (!created.ok() && !exists) {
            qCDebug(serverLog) << QString::fromStdString(created.message());
        }
    }
    Init(name, shared, readOnly, driver);
}

dbAutoInc::~dbAutoInc() = default;

FieldList dbAutoInc::Structure() {
    return FieldList{{searchKeyField, QStringLiteral("C"), 20, 0},
                     {counterField, QStringLiteral("N"), 10, 0}};
}

bool dbAutoInc::findCounter(const QString& key) {
    const auto matches = [&key](dbGeneralDBServer& server) {
        return counterKey(server.FieldGet(searchKeyField).toString()) == key;
    };
    if (OrderName().isEmpty()) {
        return Locate(matches);
    }
    // The order is on the upper-cased name; a seek finds names that begin with it.
    if (!Seek(key)) {
        return false;
    }
    while (!Eof() && counterKey(FieldGet(searchKeyField).toString()).startsWith(key)) {
        if (matches(*this)) {
            return true;
        }
        Skip(1);
    }
    return false;
}

bool dbAutoInc::waitFor(const std::function<bool()>& lock) {
    QDeadlineTimer deadline(lockWaitMs);
    while (!lock()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(1);
    }
    return true;
}

long dbAutoInc::nextNumber(const QString& counterName, const QString& key) {
    long recno = 0;
    if (findCounter(key)) {
        recno = RecNo();
        if (!waitFor([this, recno] { return RLock(recno); })) {
            return 0;
        }
    } else {
        // A new counter: under the file lock, so that two drawings do not both
        // add it; look again, another one may just have added it.
        if (!waitFor([this] { return FLock(); })) {
            return 0;
        }
        if (!findCounter(key)) {
            const bool added = Append() && FieldPut(searchKeyField, counterName.trimmed()) &&
                               FieldPut(counterField, 1) && SaveRecord();
            const bool released = Unlock();
            return added && released ? 1 : 0;
        }
        recno = RecNo();
    }
    // Read the number again under the lock: another process may have drawn.
    long next = 0;
    if (GoTo(recno)) {
        next = static_cast<long>(FieldGet(counterField).toDouble()) + 1;
        if (!FieldPut(counterField, static_cast<double>(next)) || !SaveRecord()) {
            Refresh();
            next = 0;
        }
    }
    const bool released = Unlock();
    return released ? next : 0;
}

long dbAutoInc::NewID(const QString& counterName) {
    const QString key = counterKey(counterName);
    if (!Used() || ReadOnly() || key.isEmpty() || !SaveRecord()) {
        return 0;
    }
    SuspendNotification();
    const long next = nextNumber(counterName, key);
    ResetNotification();
    return next;
}

} // namespace tessarin::harrowin
