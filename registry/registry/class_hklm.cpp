#include "registry/class_hklm.h"

Class_HKLM::Class_HKLM(QObject* parent) : _Class_Registry(parent) {
    root_ = tessarin::win::RootLocalMachine;
}

tessarin::win::RegistryRoot Class_HKLM::hKey(tessarin::win::RegistryRoot) {
    return root_;
}
