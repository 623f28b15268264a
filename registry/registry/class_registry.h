#pragma once
// Typed access to the values below one registry root key and an optional
// working subkey. Every operation opens the key it needs, does its work and
// closes it again; the object keeps only its root, its working subkey and the
// Win32 status of its last registry call. Reads give "", 0 or an empty list
// when a key or value is missing or of another type; nothing raises an error.
// The operations are virtual: code that holds a `_Class_Registry*` calls them
// directly (a declared setting reads and writes through them, see
// registry_setting.h). Code that holds only a QObject (a late-bound caller)
// calls them by name through the meta-object system. There is no third way.
#include "registry/selvane_export.h"
#include "win/registry_types.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tessarin::registry {

class SELVANE_EXPORT _Class_Registry : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit _Class_Registry(QObject* parent = nullptr);

    // The other libraries rely on the order of these operations. Their types
    // are spelt in full: a caller by name matches them as the meta-object
    // records them.
    Q_INVOKABLE virtual QString Working_SubKey() const;
    Q_INVOKABLE virtual QString Working_SubKey(const QString& subKey);
    Q_INVOKABLE virtual tessarin::win::RegistryRoot hKey() const;
    // Takes one of the six predefined roots; anything else sets
    // HKEY_LOCAL_MACHINE. Answers the root now in force.
    Q_INVOKABLE virtual tessarin::win::RegistryRoot hKey(tessarin::win::RegistryRoot root);
    Q_INVOKABLE virtual int LastError() const;
    Q_INVOKABLE virtual int LastError(int status);
    Q_INVOKABLE virtual QString Build_Full_SubKey(const QString& subKey) const;
    Q_INVOKABLE virtual QString GetString(const QString& subKey, const QString& valueName);
    Q_INVOKABLE virtual int GetInt(const QString& subKey, const QString& valueName);
    Q_INVOKABLE virtual int CreateKey(const QString& subKey);
    Q_INVOKABLE virtual int CreateSubKey(const QString& subKey);
    Q_INVOKABLE virtual int WriteString(const QString& subKey, const QString& valueName,
                                        const QString& value);
    Q_INVOKABLE virtual int WriteInt(const QString& subKey, const QString& valueName, int value);
    // The names of the key's subkeys (not of its values).
    Q_INVOKABLE virtual QStringList Get_SubKey_ValueNames(const QString& subKey);
    Q_INVOKABLE virtual int DeleteValue(const QString& subKey, const QString& valueName);
    Q_INVOKABLE virtual int DeleteValueName(const QString& subKey, const QString& valueName);
    Q_INVOKABLE virtual int DeleteSubKey(const QString& subKey);
    Q_INVOKABLE virtual int Flush();

    // Trims blanks and the backslashes around a subkey; a lone "\" is empty.
    static QString normaliseSubKey(const QString& subKey);

protected:
    tessarin::win::RegistryRoot root_ = tessarin::win::RootLocalMachine;

private:
    int keep(long status);

    QString workingSubKey_;
    QString keyClass_; // the class of keys it creates; nothing sets it
    int lastError_ = 0;
};

} // namespace tessarin::registry
