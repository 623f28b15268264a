#pragma once
// Registry access fixed to HKEY_CLASSES_ROOT.
#include "registry/class_registry.h"

namespace tessarin::registry {

class SELVANE_EXPORT Class_HKCR : public _Class_Registry {
    Q_OBJECT
public:
    Q_INVOKABLE explicit Class_HKCR(QObject* parent = nullptr);

    using _Class_Registry::hKey;
    // The root never changes: the argument is ignored.
    Q_INVOKABLE tessarin::win::RegistryRoot hKey(tessarin::win::RegistryRoot root) override;
};

} // namespace tessarin::registry
