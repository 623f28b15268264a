#include "registry/class_hkcu.h"

Class_HKCU::Class_HKCU(QObject* parent) : _Class_Registry(parent) {
    root_ = tessarin::win::RootCurrentUser;
}

tessarin::win::RegistryRoot Class_HKCU::hKey(tessarin::win::RegistryRoot) {
    return root_;
}
