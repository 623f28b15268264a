#pragma once
// One short-lived connection to the registry file: opened for a single call
// of the store, inside one transaction, and closed again. It creates the file
// and its tables on the first write, waits for other processes instead of
// failing, and turns every SQLite failure into a Win32 status, reporting the
// serious ones (a damaged, foreign or unreadable file) once, as a warning of
// the category tessarin.win.registry (on stderr unless a handler takes it).
#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace tessarin::win {

class RegistryDatabase {
public:
    enum class Mode { Read, Write };

    // Thrown inside the store only and caught before a call returns.
    struct Failure {
        long status;
        // Why the file failed, in German, with the system's cause where it
        // gave one; empty where the file was not at fault (none there yet).
        QString reason;
    };

    // Opens the file and begins the call's transaction. A reader of a file
    // that does not exist yet (or holds no keys yet) fails with
    // StatusFileNotFound and creates nothing.
    RegistryDatabase(const QString& file, Mode mode);
    ~RegistryDatabase();
    RegistryDatabase(const RegistryDatabase&) = delete;
    RegistryDatabase& operator=(const RegistryDatabase&) = delete;

    void commit();

    sqlite3* handle() const { return db_; }
    std::int64_t lastInsertId() const;
    // Rows changed by the last statement.
    int changes() const;

    // Throws the status that belongs to a SQLite result code.
    [[noreturn]] void fail(int code) const;

    // How long a call waits for another process that holds the file.
    static constexpr int kBusyTimeoutMs = 30000;

private:
    void exec(const char* sql);
    enum class SchemaState { Empty, Current };
    // Throws for a file that is not ours or is newer than this program.
    SchemaState schemaState();
    void ensureSchema();
    void report(long status, const QString& detail) const;
    // Reports the failure and throws it.
    [[noreturn]] void refuse(long status, const QString& reason) const;

    QString file_;
    Mode mode_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
};

// A prepared statement with bound parameters; every failure throws the
// connection's status.
class RegistryStatement {
public:
    RegistryStatement(const RegistryDatabase& db, const char* sql);
    ~RegistryStatement();
    RegistryStatement(const RegistryStatement&) = delete;
    RegistryStatement& operator=(const RegistryStatement&) = delete;

    RegistryStatement& bind(int index, std::int64_t value);
    RegistryStatement& bind(int index, const QString& text);
    RegistryStatement& bindBlob(int index, const QByteArray& bytes);

    // True while a row is there; false when done.
    bool step();
    // Runs a statement that returns no rows, then resets it for reuse.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

private:
    const RegistryDatabase& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace tessarin::win
