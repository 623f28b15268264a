#pragma once
// The automation server's entries in HKEY_CLASSES_ROOT: the ProgIDs
// "Tessarin2000.Application" and "Tessarin2000.Application.15", the class
// with its LocalServer32 command (this executable with " /Automation") and
// the application id. Written anew at every start, so that they always name
// the executable where it is now.
#include "shell/tessarin_app_shell_export.h"
#include "win/registry_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessarin::shell {

struct ClassesRootEntry {
    QString key;
    std::optional<QString> defaultValue; // nothing: the key alone
};

class TESSARIN_APP_SHELL_EXPORT AutomationRegistration {
public:
    AutomationRegistration(QString executablePath, QString clsid);

    // The entries in the order they are written.
    QList<ClassesRootEntry> entries() const;
    // The keys in the order they are removed, children before parents.
    QStringList keysToRemove() const;

    // Writes the entries in their order and stops at the first that cannot be
    // written; false then. An executable whose name ends in ".DBG" writes
    // nothing and answers true.
    bool write(tessarin::win::RegistryStore& store) const;
    // Removes the keys; missing ones are passed over.
    void remove(tessarin::win::RegistryStore& store) const;

    // The executable's file name, upper-cased, as its APPID key names it.
    QString executableName() const;

private:
    QString executablePath_;
    QString clsid_;
};

} // namespace tessarin::shell
