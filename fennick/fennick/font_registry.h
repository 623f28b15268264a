#pragma once
// Keeps a font in one registry value so that a later read restores it. The
// value is a text of six parts separated by "|":
//   family|point size|weight|italic|underline|strike-out
// e.g. "Arial|10|700|1|0|0": the size in points (a decimal point allowed),
// the weight on Qt's scale (400 normal, 700 bold), the last three 1 or 0.
// A value in Qt's own font description (what earlier builds wrote) is read
// as well. The registry object is one of the registry classes.
#include "fennick/fennick_export.h"
#include <QFont>
#include <QString>

namespace tessarin::registry {
class _Class_Registry;
}

namespace tessarin::fennick {

// The font stored in the value; `fallback` when the value is missing, empty
// or not a font.
FENNICK_EXPORT QFont FontGetReg(registry::_Class_Registry* registry, const QString& subKey,
                                const QString& valueName, const QFont& fallback);
// Stores the font; `description` names what it is for and is not stored.
// False when the registry refused.
FENNICK_EXPORT bool FontWriteReg(registry::_Class_Registry* registry, const QString& subKey,
                                 const QString& valueName, const QString& description, const QFont& font);

// The stored text of a font and back.
FENNICK_EXPORT QString fontToRegistryText(const QFont& font);
bool fontFromRegistryText(const QString& text, QFont& font);

} // namespace tessarin::fennick
