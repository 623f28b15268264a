#include "settings/font_registry.h"

#include "settings/extras_access.h"

namespace tessarin::settings {

QFont fontGetReg(_Class_Registry* registry, const QString& subkey, const QString& name,
                 const QFont& fallback) {
    const QString text = registryString(registry, subkey, name);
    QFont font = fallback;
    if (text.isEmpty() || !font.fromString(text)) {
        return fallback;
    }
    return font;
}

void fontWriteReg(_Class_Registry* registry, const QString& subkey, const QString& name,
                  const QString& /*description*/, const QFont& font) {
    registryWriteString(registry, subkey, name, font.toString());
}

} // namespace tessarin::settings
