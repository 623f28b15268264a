#pragma once
// The class id of the program's automation class: one fixed GUID that serves
// as class id and application id in HKEY_CLASSES_ROOT and names the class on
// the bus.
#include "shell/tessarin_app_shell_export.h"

#include <QString>
#include <QUuid>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT CLSID_JOP2000 {
public:
    CLSID_JOP2000();

    const QUuid& uuid() const { return uuid_; }
    // The registry form: braces, upper-case hexadecimal, hyphens.
    QString toString() const;

private:
    QUuid uuid_;
};

} // namespace tessarin::shell
