#pragma once
// How the DDE services of this program read what a client sends: topic and
// item names compare upper-cased, and an execute string is a command word
// and an argument split at the first "|".
#include "dde/tessarin_app_dde_export.h"

#include <QString>

namespace tessarin::dde {

struct DdeCommand {
    QString word;     // upper-cased
    QString argument; // as sent
};

// The part before the first "|" is the word, the rest the argument; without
// "|" the whole string is both (the word upper-cased, the argument as sent).
TESSARIN_APP_DDE_EXPORT DdeCommand splitCommand(const QString& command);

// A topic, item or command name as names are compared.
TESSARIN_APP_DDE_EXPORT QString ddeName(const QString& name);

// A request's answer as the client gets it: leading blanks removed.
TESSARIN_APP_DDE_EXPORT QString ddeAnswer(const QString& text);

} // namespace tessarin::dde
