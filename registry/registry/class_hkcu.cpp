/*
 * Fixes the root to HKEY_CURRENT_USER at construction; hKey(root) then ignores its argument.
 */
#include "registry/class_hkcu.h"

namespace tessarin::registry {

Class_HKCU::Class_HKCU(QObject* parent) : _Class_Registry(parent) {
    root_ = win::RootCurrentUser;
}

win::RegistryRoot Class_HKCU::hKey(win::RegistryRoot) {
    return root_;
}

} // namespace tessarin::registry
