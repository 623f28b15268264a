#pragma once
// Gets an automation object the COM way: the ProgID leads through
// HKEY_CLASSES_ROOT to the class id ("CurVer" followed for a
// version-independent ProgID) and from there to the server's
// "LocalServer32" command. GetActiveObject attaches only to a server that
// runs; CreateObject attaches when it runs and otherwise starts the command
// (its arguments split as a command line is, without a shell) and waits,
// for a bounded time, until the server is there. A failure answers a null
// object and leaves the error object in lastError().
#include "automation_error.h"
#include "automation_object.h"
#include "ipc/tessarin_ipc_export.h"

#include <optional>

namespace tessarin::ipc {

class ClassesRoot;

class TESSARIN_IPC_EXPORT AutomationClient {
public:
    explicit AutomationClient(const ClassesRoot& classesRoot);

    AutomationObject GetActiveObject(const QString& progId);
    AutomationObject CreateObject(const QString& progId);

    // The class id of a ProgID; nothing when the registry has none.
    std::optional<QString> classIdOf(const QString& progId) const;

    // How long CreateObject waits for a server it started, in milliseconds.
    void setStartTimeout(int milliseconds) { startTimeout_ = milliseconds; }
    const AutomationError& lastError() const { return lastError_; }

private:
    AutomationObject attach(const QString& clsid) const;
    AutomationObject fail(AutomationError::Code code, const QString& progId);

    const ClassesRoot& classesRoot_;
    int startTimeout_ = 30000;
    AutomationError lastError_;
};

} // namespace tessarin::ipc
