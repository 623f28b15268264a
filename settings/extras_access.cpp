/*
 * Free functions through which settings code reaches a registry object and an INI file, both given
 * as raw pointers. A null pointer gives an empty text or 0 and writes nothing. The registry calls
 * go by name through Qt's meta-object system with a direct connection, so they run at once on the
 * calling thread.
 */
#include "settings/extras_access.h"

#include "registry/class_registry.h"
#include "utility/ini_filespec.h"

#include <QMetaObject>

namespace tessarin::settings {

QString registryString(_Class_Registry* registry, const QString& subkey, const QString& name) {
    // Starts empty, so a null object or a call that cannot be made gives an empty text.
    QString text;
    if (registry != nullptr) {
        QMetaObject::invokeMethod(registry, "GetString", Qt::DirectConnection, Q_RETURN_ARG(QString, text),
                                  Q_ARG(QString, subkey), Q_ARG(QString, name));
    }
    return text;
}

int registryInt(_Class_Registry* registry, const QString& subkey, const QString& name) {
    // Starts at 0 for the same reason: a null object or a call that cannot be made gives 0.
    int number = 0;
    if (registry != nullptr) {
        QMetaObject::invokeMethod(registry, "GetInt", Qt::DirectConnection, Q_RETURN_ARG(int, number),
                                  Q_ARG(QString, subkey), Q_ARG(QString, name));
    }
    return number;
}

void registryWriteString(_Class_Registry* registry, const QString& subkey, const QString& name,
                         const QString& text) {
    // A failed write is silent: the status is left in the object's LastError.
    if (registry != nullptr) {
        QMetaObject::invokeMethod(registry, "WriteString", Qt::DirectConnection, Q_ARG(QString, subkey),
                                  Q_ARG(QString, name), Q_ARG(QString, text));
    }
}

void registryWriteInt(_Class_Registry* registry, const QString& subkey, const QString& name, int number) {
    if (registry != nullptr) {
        // No return value is asked for, so the write's status is dropped here and stays only in
        // the object's LastError.
        QMetaObject::invokeMethod(registry, "WriteInt", Qt::DirectConnection, Q_ARG(QString, subkey),
                                  Q_ARG(QString, name), Q_ARG(int, number));
    }
}

QString iniString(IniFileSpec* ini, const QString& section, const QString& key) {
    return ini != nullptr ? ini->GetString(section, key) : QString();
}

// The INI number is a qint64, wider than the registry's int.
qint64 iniInt(IniFileSpec* ini, const QString& section, const QString& key) {
    return ini != nullptr ? ini->GetInt(section, key) : 0;
}

} // namespace tessarin::settings
