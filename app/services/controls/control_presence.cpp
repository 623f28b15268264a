/*
 * Guards every wrapper call: a null control raises a client-side Disconnected automation error
 * naming the member and answers false, so callers can chain the check with && or use it in an if.
 */
#include "controls/control_presence.h"

#include "base/cad_errors.h"

namespace tessarin::controls {

bool controlPresent(const QObject* control, const char* member) {
    if (control)
        return true;
    base::raiseError(ipc::AutomationError::client(ipc::AutomationError::Disconnected, QLatin1String(member)));
    return false;
}

} // namespace tessarin::controls
