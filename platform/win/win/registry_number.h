#pragma once
// The number a registry value stands for, as the program's settings read it.
#include "win/registry_types.h"
#include "win/tessarin_win_export.h"

#include <optional>

namespace tessarin::win {

// A REG_SZ or a REG_EXPAND_SZ.
TESSARIN_WIN_EXPORT bool isTextType(RegistryType type);
// The number a value holds: a REG_DWORD's, or the number a text begins with
// after blanks, with an optional sign ("12 Monate" is 12). Nothing when it
// holds none, the number does not fit or the value is of another type.
TESSARIN_WIN_EXPORT std::optional<int> numberIn(const RegistryValue& value);

} // namespace tessarin::win
