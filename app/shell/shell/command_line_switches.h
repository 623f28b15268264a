#pragma once
// The registration switches of the program's command line. A switch counts
// only as a whole argument ("/REGISTER" or "-register", in any case), never
// as part of another argument, so a path holding "-REGISTER" starts the
// program normally.
#include "shell/tessarin_app_shell_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessarin::shell {

enum class RegistrationSwitch { Register, Unregister, RegServer, UnregServer };

struct SwitchOutcome {
    // The switches found, in the fixed order in which they are processed
    // (register, unregister, regserver, unregserver), each once.
    QList<RegistrationSwitch> found;
    // The message the last switch found leaves; empty for the silent ones.
    QString message;
};

// `arguments` without the program's own name.
TESSARIN_APP_SHELL_EXPORT SwitchOutcome parseRegistrationSwitches(const QStringList& arguments);

} // namespace tessarin::shell
