#pragma once
// HKEY_CLASSES_ROOT of the emulated registry, as the automation client reads it.
#include "ipc/classes_root.h"
#include "ipc/tessarin_ipc_export.h"
#include "win/registry_store.h"

namespace tessarin::ipc {

class TESSARIN_IPC_EXPORT RegistryClassesRoot : public ClassesRoot {
public:
    // The registry of this user (or the file TESSARIN_REGISTRY names).
    RegistryClassesRoot() = default;
    explicit RegistryClassesRoot(win::RegistryStore store) : store_(std::move(store)) {}

    // Text values only (REG_SZ, REG_EXPAND_SZ); other types count as missing.
    std::optional<QString> defaultValue(const QString& keyPath) const override;

private:
    win::RegistryStore store_;
};

} // namespace tessarin::ipc
