#include "settings/font_registry.h"

#include "fennick/font_registry.h"
#include "registry/class_registry.h"

namespace tessarin::settings {

QFont fontGetReg(_Class_Registry* registry, const QString& subkey, const QString& name,
                 const QFont& fallback) {
    return FontGetReg(registry, subkey, name, fallback);
}

void fontWriteReg(_Class_Registry* registry, const QString& subkey, const QString& name,
                  const QString& description, const QFont& font) {
    // A failed write is silent: the status is left in the object's LastError.
    FontWriteReg(registry, subkey, name, description, font);
}

} // namespace tessarin::settings
