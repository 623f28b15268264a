/*
 * Holds the program folder's INI file and the current user's registry object for as long as the
 * settings dialog lives, and routes typed reads and writes of the declared settings to them. Each
 * call checks its pointer first, so once release() has run, reads give an empty text or 0 and
 * writes are dropped.
 */
#include "settings/extras_context.h"

#include "settings/extras_values.h"

#include "fennick/program_folder.h"
#include "registry/class_hkcu.h"
#include "utility/ini_filespec.h"

namespace tessarin::settings {

// The program's INI file, wherever the program was started.
ExtrasContext::ExtrasContext()
    : iniFile_(std::make_unique<utility::IniFileSpec>(fennick::programFolder() + kIniFile)),
      registry_(std::make_unique<registry::Class_HKCU>()) {}

ExtrasContext::~ExtrasContext() = default;

// Resets both pointers. A second call does nothing more, because resetting a null unique_ptr is a
// no-op.
void ExtrasContext::release() {
    iniFile_.reset();
    registry_.reset();
}

QString ExtrasContext::read(const RegistrySetting<QString>& setting) const {
    return registry_ ? setting.read(*registry_) : QString();
}

int ExtrasContext::read(const RegistrySetting<int>& setting) const {
    return registry_ ? setting.read(*registry_) : 0;
}

void ExtrasContext::write(const RegistrySetting<QString>& setting, const QString& text) const {
    if (registry_) {
        setting.write(*registry_, text);
    }
}

void ExtrasContext::write(const RegistrySetting<int>& setting, int number) const {
    if (registry_) {
        setting.write(*registry_, number);
    }
}

QString ExtrasContext::read(const utility::IniSetting<QString>& setting) const {
    return iniFile_ ? setting.value(*iniFile_) : QString();
}

qint64 ExtrasContext::read(const utility::IniSetting<qint64>& setting) const {
    return iniFile_ ? setting.value(*iniFile_) : 0;
}

} // namespace tessarin::settings
