// A shared library that reads and writes the named globals on its own, as
// the catalogue library does beside the main program.
#include "fennick/fennick_globals_probe_export.h"
#include "fennick/named_globals.h"

namespace tessarin::fennick {

FENNICK_GLOBALS_PROBE_EXPORT QVariant probeGetGlobal(const QString& name) {
    return GetGlobal(name);
}

FENNICK_GLOBALS_PROBE_EXPORT void probeSetGlobal(const QString& name, const QVariant& value) {
    SetGlobal(name, value);
}

} // namespace tessarin::fennick
