#pragma once
// Keeps a font in one registry value, so that a later read restores it: the
// user's own edit font that the settings dialog stores and the program loads
// at start.
#include <QFont>
#include <QString>

class _Class_Registry;

namespace tessarin::settings {

// The font stored in the value, or `fallback` when the value is missing,
// empty or not a font description.
QFont fontGetReg(_Class_Registry* registry, const QString& subkey, const QString& name,
                 const QFont& fallback);

// Stores the font as a text value in the format of fennick/font_registry.h
// (family, size, weight and style). `description` names what the font is for; it is
// not part of the stored text.
void fontWriteReg(_Class_Registry* registry, const QString& subkey, const QString& name,
                  const QString& description, const QFont& font);

} // namespace tessarin::settings
