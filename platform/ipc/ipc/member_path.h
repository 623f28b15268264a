#pragma once
// A member reached through the objects that properties answer, as a client
// writes it: "APPLICATIONWINDOW.ACTIVEDOCUMENT.CREATEDB" reads the properties
// before the last point in turn, each from the object the one before it
// answered, and leaves the last name to be called on the object they lead to.
#include "automation_object.h"
#include "ipc/tessarin_ipc_export.h"

namespace tessarin::ipc {

struct MemberPath {
    AutomationObject object; // the object the member belongs to
    QString member;          // the name after the last point
    AutomationError error;   // why the path could not be followed
    bool ok() const { return error.isNull(); }
};

// A path without a point is a member of `start` itself. A property on the
// way that answers no object, or fails, ends the walk with an error. The
// objects reached wait for their calls as long as `start` does.
TESSARIN_IPC_EXPORT MemberPath followMemberPath(const AutomationObject& start, const QString& path);

} // namespace tessarin::ipc
