#pragma once
// Menus, stored tables and other libraries name the system's classes as the
// system spells them ("Class_HKCU", "wdlgExtras"), while each class lives in
// its library's namespace, where the meta-object system names it in full
// ("tessarin::registry::Class_HKCU"). Every comparison of a class name made
// at run time goes through this one function.
#include "core/tessarin_core_export.h"
#include <string_view>

namespace tessarin {

// The class's own name without the namespaces around it; a name without a
// namespace unchanged.
TESSARIN_CORE_EXPORT std::string_view unqualifiedClassName(std::string_view qualifiedName);

} // namespace tessarin
