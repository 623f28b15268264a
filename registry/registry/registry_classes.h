#pragma once
// Creates Selvane's registry classes by class name, as the program and the
// other libraries do at run time.
#include "registry/class_registry.h"

#include <QString>

namespace tessarin::registry {

// "Class_HKCU", "Class_HKLM", "Class_HKCR" or "_Class_Registry", without
// regard to case; nullptr for any other name. The caller owns the object.
SELVANE_EXPORT _Class_Registry* createRegistryClass(const QString& className, QObject* parent = nullptr);

} // namespace tessarin::registry
