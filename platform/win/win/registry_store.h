#pragma once
// The emulated registry: the root keys and their trees, kept in one SQLite
// file per user that several processes use at once. Every call opens the
// file, works inside one transaction and closes it again, so nothing is held
// between calls, readers see committed data only and nothing is ever left
// half-written. Key and value names compare without regard to case (under the
// fixed Windows-1252 map) and keep the case they were created with; an empty
// value name is the key's default value; a path's parts are separated by "\"
// and an empty path is the root key itself. Every call answers a Win32 status.
#include "win/registry_types.h"
#include "win/tessarin_win_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessarin::win {

class TESSARIN_WIN_EXPORT RegistryStore {
public:
    // The store in the file that TESSARIN_REGISTRY names, else
    // $XDG_CONFIG_HOME/tessarin/registry.db.
    RegistryStore();
    explicit RegistryStore(const QString& file);

    static QString defaultFile();
    const QString& file() const { return file_; }

    // StatusSuccess when the key exists, StatusFileNotFound when it does not.
    long openKey(RegistryRoot root, const QString& path) const;
    // Creates the key and every missing key above it.
    long createKey(RegistryRoot root, const QString& path);
    // StatusFileNotFound for a missing key or value.
    long queryValue(RegistryRoot root, const QString& path, const QString& name, RegistryValue& value) const;
    // Creates the key when needed; a value of another type is replaced.
    long setValue(RegistryRoot root, const QString& path, const QString& name, const RegistryValue& value);
    long deleteValue(RegistryRoot root, const QString& path, const QString& name);
    // Refuses (StatusAccessDenied) a key that still has subkeys, and the root.
    long deleteKey(RegistryRoot root, const QString& path);
    // The key with everything below it.
    long deleteTree(RegistryRoot root, const QString& path);
    // Names in the order the key lists them: by their upper-case
    // Windows-1252 form.
    long subKeyNames(RegistryRoot root, const QString& path, QStringList& names) const;
    long values(RegistryRoot root, const QString& path, QList<NamedRegistryValue>& values) const;
    // The key and every key below it, parents before children.
    long readTree(RegistryRoot root, const QString& path, QList<RegistryKeyData>& keys) const;
    // Creates the keys and sets their values, all in one transaction.
    long writeTree(const QList<RegistryKeyData>& keys);
    // Every write is on disk when its call returns; this only tells whether
    // the file can be used.
    long flush(RegistryRoot root) const;

    // Why the file made the last call that opened it fail, in German, with
    // the system's cause where it gave one ("sie kann nicht geschrieben
    // werden: Auf dem Datenträger ist nicht genug Platz"); empty after a
    // success and where the file was not at fault.
    const QString& failureReason() const { return failureReason_; }

private:
    QString file_;
    mutable QString failureReason_;
};

} // namespace tessarin::win
