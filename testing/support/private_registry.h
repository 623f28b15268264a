#pragma once
// Points the registry at a file of its own for the life of a test, so that
// tests never see each other's values or the developer's own registry.
#include "win/registry_store.h"

#include <QTemporaryDir>
#include <QtGlobal>

namespace tessarin::testing {

class PrivateRegistry {
public:
    PrivateRegistry()
        : hadOld_(qEnvironmentVariableIsSet("TESSARIN_REGISTRY")), old_(qgetenv("TESSARIN_REGISTRY")) {
        qputenv("TESSARIN_REGISTRY", file().toUtf8());
    }
    ~PrivateRegistry() {
        if (hadOld_)
            qputenv("TESSARIN_REGISTRY", old_);
        else
            qunsetenv("TESSARIN_REGISTRY");
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

    QString file() const { return dir_.filePath(QStringLiteral("registry.db")); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    win::RegistryStore store() const { return win::RegistryStore(file()); }

private:
    QTemporaryDir dir_;
    bool hadOld_;
    QByteArray old_;
};

} // namespace tessarin::testing
