/*
 * Holds the program's INI file and a current-user registry object, and forwards reads and writes
 * to them. Every method checks its pointer first. After release() both objects are gone, so each
 * read gives an empty text or 0 and each write does nothing.
 */
#include "settings/extras_context.h"

#include "settings/extras_values.h"

#include "fennick/program_folder.h"
#include "registry/class_hkcu.h"
#include "utility/ini_filespec.h"

using namespace tessarin::settings;

// The program's INI file, wherever the program was started.
ExtrasContext::ExtrasContext()
    : iniFile_(std::make_unique<IniFileSpec>(tessarin::fennick::programFolder() + kIniFile)),
      registry_(std::make_unique<Class_HKCU>()) {}

ExtrasContext::~ExtrasContext() = default;

// After this, each method finds a null pointer and takes its empty branch.
void ExtrasContext::release() {
    iniFile_.reset();
    registry_.reset();
}

QString ExtrasContext::readString(const QString& subkey, const QString& name) const {
    return registry_ ? registry_->GetString(subkey, name) : QString();
}

int ExtrasContext::readInt(const QString& subkey, const QString& name) const {
    return registry_ ? registry_->GetInt(subkey, name) : 0;
}

void ExtrasContext::writeString(const QString& subkey, const QString& name, const QString& text) const {
    if (registry_) {
        // The write's status is dropped here; it stays in the registry object's LastError.
        registry_->WriteString(subkey, name, text);
    }
}

void ExtrasContext::writeInt(const QString& subkey, const QString& name, int number) const {
    if (registry_) {
        registry_->WriteInt(subkey, name, number);
    }
}

QString ExtrasContext::iniString(const QString& section, const QString& key) const {
    return iniFile_ ? iniFile_->GetString(section, key) : QString();
}

qint64 ExtrasContext::iniInt(const QString& section, const QString& key) const {
    return iniFile_ ? iniFile_->GetInt(section, key) : 0;
}
