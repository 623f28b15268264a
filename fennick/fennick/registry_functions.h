#pragma once
// One-call access to the current user's registry, for the settings that the
// program reads and writes itself (window places, recent projects, the
// project manager's choices). Unlike the registry classes, a number stored as
// text ("1") reads as that number here.
#include "fennick/fennick_export.h"
#include "win/registry_types.h"

#include <QString>
#include <QVariant>

namespace tessarin::fennick {

// The hive the system passes: the current user's.
inline constexpr tessarin::win::RegistryRoot CU = tessarin::win::RootCurrentUser;

// A REG_DWORD as its number, a text of digits as that number; 0 when the key
// or the value is missing or holds something else.
FENNICK_EXPORT int RegistryReadInt(tessarin::win::RegistryRoot root, const QString& subKey,
                                   const QString& valueName);

// The text of a REG_SZ (or REG_EXPAND_SZ, unexpanded); "" when the key or the
// value is missing or holds something else.
FENNICK_EXPORT QString RegistryReadString(tessarin::win::RegistryRoot root, const QString& subKey,
                                          const QString& valueName);

// Stores a number or a logical as REG_DWORD and a text as REG_SZ, creating
// the key when it is missing. False when nothing was stored (no value given,
// or the registry refused).
FENNICK_EXPORT bool RegistryWrite(tessarin::win::RegistryRoot root, const QString& subKey,
                                  const QString& valueName, const QVariant& value);

} // namespace tessarin::fennick
