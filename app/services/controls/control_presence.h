#pragma once
// The typed control wrappers call a control that may not be embedded or may
// be gone already; such a call goes as an automation error to the handler in
// force instead of crashing.
#include <QObject>

namespace tessarin::controls {

// True when the control is there; otherwise raises the error for `member`.
bool controlPresent(const QObject* control, const char* member);

} // namespace tessarin::controls
