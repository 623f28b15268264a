#include "win/registry_database.h"

#include "core/system_error_text.h"
#include "win/registry_types.h"
#include "win/win_log.h"
#include "win/win_status.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <sqlite3.h>

namespace tessarin::win {

namespace {

// The layout of the tables below. A file with a higher number was written by
// a newer program and is left alone.
constexpr int kSchemaVersion = 1;

// Key names and value names keep their case in `name` and are found through
// `fold`, their upper-case form, so that names differing only in case are one.
constexpr const char* kCreateTables =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name TEXT NOT NULL,"
    " fold TEXT NOT NULL, UNIQUE(parent, fold));"
    "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
    " type INTEGER NOT NULL, data, PRIMARY KEY(key, fold)) WITHOUT ROWID;";

constexpr RegistryRoot kRoots[] = {RootClassesRoot, RootCurrentUser,   RootLocalMachine,
                                   RootUsers,       RootCurrentConfig, RootDynData};

long statusOf(int code) {
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StatusSuccess;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StatusLockViolation;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return StatusAccessDenied;
    case SQLITE_NOMEM:
        return StatusOutOfMemory;
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return StatusIoFailed;
    default:
        return StatusBadDatabase;
    }
}

// What the database's answer `code` says, in German, with the system's
// cause of a failed read, write or open (`systemError`, an errno; 0 for
// none).
QString failureText(int code, int systemError) {
    const int kind = code & 0xff;
    QString text;
    switch (kind) {
    case SQLITE_FULL:
        text = QStringLiteral("die Platte ist voll, oder die Datei darf nicht weiter wachsen");
        break;
    case SQLITE_IOERR:
        text = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ
                   ? QStringLiteral("sie kann nicht gelesen werden")
               : code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC || code == SQLITE_IOERR_TRUNCATE
                   ? QStringLiteral("sie kann nicht geschrieben werden")
                   : QStringLiteral("sie kann nicht gelesen oder geschrieben werden");
        break;
    case SQLITE_READONLY:
        text = QStringLiteral("sie darf nur gelesen werden");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        text = QStringLiteral("der Zugriff wurde verweigert");
        break;
    case SQLITE_CANTOPEN:
        text = QStringLiteral("sie kann nicht geöffnet werden");
        break;
    case SQLITE_CORRUPT:
        text = QStringLiteral("ihr Inhalt ist beschädigt");
        break;
    case SQLITE_NOTADB:
        text = QStringLiteral("sie ist keine Datenbank");
        break;
    case SQLITE_NOMEM:
        text = QStringLiteral("der Arbeitsspeicher reicht nicht");
        break;
    case SQLITE_TOOBIG:
        text = QStringLiteral("ein Wert ist zu groß");
        break;
    case SQLITE_NOLFS:
        text = QStringLiteral("die Datei ist für dieses System zu groß");
        break;
    case SQLITE_PROTOCOL:
        text = QStringLiteral("ein anderes Programm sperrt sie auf unerwartete Weise");
        break;
    default:
        text = QStringLiteral("die Datenbank meldet den Fehler %1").arg(code);
        break;
    }
    if (systemError != 0 && (kind == SQLITE_FULL || kind == SQLITE_IOERR || kind == SQLITE_CANTOPEN))
        text += QStringLiteral(": ") + QString::fromStdString(systemErrorText(systemError));
    return text;
}

// The errno of the last read or write of the database file, or of its
// write-ahead log, that failed; 0 when none did. SQLite's own record of it
// (sqlite3_system_errno) takes errno only once the failure has gone up
// through the library, when later calls have changed it, and not at all for
// a write that found the disk full.
int lastFileError(sqlite3* db) {
    int error = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error) != SQLITE_OK)
        error = 0;
    sqlite3_file* log = nullptr;
    if (error == 0 && sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK &&
        log != nullptr && log->pMethods != nullptr &&
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error) != SQLITE_OK)
        error = 0;
    return error;
}

} // namespace

RegistryDatabase::RegistryDatabase(const QString& file, Mode mode) : file_(file), mode_(mode) {
    if (file_.isEmpty()) {
        refuse(StatusPathNotFound, QStringLiteral("kein Dateiname"));
    }
    const QFileInfo info(file_);
    if (!info.exists()) {
        if (mode_ == Mode::Read)
            throw Failure{StatusFileNotFound, {}};
        QDir().mkpath(info.absolutePath());
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode_ == Mode::Write)
        flags |= SQLITE_OPEN_CREATE;
    try {
        const int rc = sqlite3_open_v2(file_.toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        // Whether a read or a write failed, for the message.
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        ensureSchema();
        exec(mode_ == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
        inTransaction_ = true;
    } catch (...) {
        // Closing rolls back whatever was begun.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

RegistryDatabase::~RegistryDatabase() {
    if (db_ && inTransaction_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

void RegistryDatabase::commit() {
    exec("COMMIT");
    inTransaction_ = false;
}

std::int64_t RegistryDatabase::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int RegistryDatabase::changes() const {
    return sqlite3_changes(db_);
}

void RegistryDatabase::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

RegistryDatabase::SchemaState RegistryDatabase::schemaState() {
    // Both in one snapshot: another process may be creating the tables.
    RegistryStatement version(*this, "PRAGMA user_version");
    RegistryStatement tables(*this, "SELECT count(*) FROM sqlite_master");
    version.step();
    tables.step();
    const auto found = version.integer(0);
    if (found == kSchemaVersion)
        return SchemaState::Current;
    if (found > kSchemaVersion) {
        refuse(StatusBadDatabase, QStringLiteral("von einer neueren Programmversion geschrieben"));
    }
    if (tables.integer(0) > 0) {
        // Some other program's database: never adopt or change it.
        refuse(StatusBadDatabase, QStringLiteral("enthält fremde Tabellen"));
    }
    return SchemaState::Empty;
}

void RegistryDatabase::ensureSchema() {
    exec("BEGIN");
    inTransaction_ = true;
    const SchemaState state = schemaState();
    commit();
    if (state == SchemaState::Current)
        return;
    if (mode_ == Mode::Read)
        throw Failure{StatusFileNotFound, {}};
    // Readers go on reading while a writer commits; the mode is kept in the file.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    exec("BEGIN IMMEDIATE");
    inTransaction_ = true;
    if (schemaState() == SchemaState::Empty) {
        exec(kCreateTables);
        RegistryStatement root(*this, "INSERT INTO keys(parent, name, fold) VALUES(0, ?1, ?1)");
        for (const auto r : kRoots)
            root.bind(1, rootName(r)).run();
        exec("PRAGMA user_version = 1");
    }
    commit();
}

void RegistryDatabase::fail(int code) const {
    const long status = statusOf(code);
    const QString reason = status == StatusLockViolation
                               ? QStringLiteral("seit %1 Sekunden von einem anderen Programm gesperrt")
                                     .arg(kBusyTimeoutMs / 1000)
                               : failureText(code, db_ ? lastFileError(db_) : 0);
    refuse(status, reason);
}

void RegistryDatabase::refuse(long status, const QString& reason) const {
    report(status, reason);
    throw Failure{status, reason};
}

void RegistryDatabase::report(long status, const QString& detail) const {
    // Once per file and kind of failure, so that a window reading twenty
    // settings from a damaged file does not print twenty lines.
    static QMutex mutex;
    static QSet<QString> reported;
    const QString id = QString::number(status) + QLatin1Char('|') + file_;
    {
        QMutexLocker lock(&mutex);
        if (reported.contains(id))
            return;
        reported.insert(id);
    }
    QString text;
    switch (status) {
    case StatusBadDatabase:
        text = QStringLiteral("Die Registrierungsdatei \"%1\" ist beschädigt oder keine "
                              "Registrierungsdatei (%2). Sie bleibt unverändert; ihre Einstellungen "
                              "können nicht gelesen oder geschrieben werden.");
        break;
    case StatusAccessDenied:
        text = QStringLiteral("Auf die Registrierungsdatei \"%1\" kann nicht zugegriffen werden (%2).");
        break;
    case StatusLockViolation:
        text = QStringLiteral("Die Registrierungsdatei \"%1\" ist %2.");
        break;
    default:
        text = QStringLiteral("Die Registrierungsdatei \"%1\" kann nicht benutzt werden (%2).");
        break;
    }
    qCWarning(registryLog).noquote() << text.arg(file_, detail);
}

RegistryStatement::RegistryStatement(const RegistryDatabase& db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db_.handle(), sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK)
        db_.fail(rc);
}

RegistryStatement::~RegistryStatement() {
    sqlite3_finalize(stmt_);
}

RegistryStatement& RegistryStatement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

RegistryStatement& RegistryStatement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const int rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

RegistryStatement& RegistryStatement::bindBlob(int index, const QByteArray& bytes) {
    // A zero-length blob, not NULL, for an empty binary value.
    const int rc = sqlite3_bind_blob(stmt_, index, bytes.constData() ? bytes.constData() : "",
                                     int(bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

bool RegistryStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_.fail(rc);
}

void RegistryStatement::run() {
    while (step()) {
    }
    reset();
}

void RegistryStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t RegistryStatement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

QString RegistryStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

QByteArray RegistryStatement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return QByteArray(data, sqlite3_column_bytes(stmt_, column));
}

} // namespace tessarin::win
