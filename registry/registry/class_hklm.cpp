/*
 * Fixes the root to HKEY_LOCAL_MACHINE at construction; hKey(root) then ignores its argument.
 */
#include "registry/class_hklm.h"

namespace tessarin::registry {

Class_HKLM::Class_HKLM(QObject* parent) : _Class_Registry(parent) {
    root_ = win::RootLocalMachine;
}

win::RegistryRoot Class_HKLM::hKey(win::RegistryRoot) {
    return root_;
}

} // namespace tessarin::registry
