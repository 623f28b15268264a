/*
 * Fixes the root to HKEY_CLASSES_ROOT at construction; hKey(root) then ignores its argument.
 */
#include "registry/class_hkcr.h"

namespace tessarin::registry {

Class_HKCR::Class_HKCR(QObject* parent) : _Class_Registry(parent) {
    root_ = win::RootClassesRoot;
}

win::RegistryRoot Class_HKCR::hKey(win::RegistryRoot) {
    return root_;
}

} // namespace tessarin::registry
