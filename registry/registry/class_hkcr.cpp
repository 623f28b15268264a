#include "registry/class_hkcr.h"

Class_HKCR::Class_HKCR(QObject* parent) : _Class_Registry(parent) {
    root_ = tessarin::win::RootClassesRoot;
}

tessarin::win::RegistryRoot Class_HKCR::hKey(tessarin::win::RegistryRoot) {
    return root_;
}
