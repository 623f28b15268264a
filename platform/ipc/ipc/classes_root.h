#pragma once
// What the automation client reads of HKEY_CLASSES_ROOT: the default value
// of a key, given by its path below the root ("AutoCAD.Application\CurVer").
// The program reads the emulated registry (registry_classes_root.h); a test
// may give a table of its own.
#include "ipc/tessarin_ipc_export.h"
#include <QString>
#include <optional>

namespace tessarin::ipc {

class TESSARIN_IPC_EXPORT ClassesRoot {
public:
    virtual ~ClassesRoot() = default;
    // Nothing when the key or its default value is missing.
    virtual std::optional<QString> defaultValue(const QString& keyPath) const = 0;
};

} // namespace tessarin::ipc
