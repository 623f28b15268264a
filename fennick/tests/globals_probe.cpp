// A shared library that reads and writes the named globals on its own, as
// the catalogue library does beside the main program.
#include "fennick/named_globals.h"

QVariant probeGetGlobal(const QString& name) {
    return GetGlobal(name);
}

void probeSetGlobal(const QString& name, const QVariant& value) {
    SetGlobal(name, value);
}
