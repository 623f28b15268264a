#pragma once
// What the settings pages read and write through: the dialog's registry
// object (the current user's) and the older INI file "Kardune.INI" in the
// program folder. The dialog owns one and
// releases both when it ends; after that reads give "" or 0 and writes do
// nothing.
#include "registry/registry_setting.h"
#include "settings/pirundel_export.h"
#include "utility/ini_setting.h"

#include <QString>
#include <memory>

namespace tessarin::registry {
class _Class_Registry;
}
namespace tessarin::utility {
class IniFileSpec;
}

namespace tessarin::settings {

class PIRUNDEL_EXPORT ExtrasContext {
public:
    ExtrasContext();
    ~ExtrasContext();
    ExtrasContext(const ExtrasContext&) = delete;
    ExtrasContext& operator=(const ExtrasContext&) = delete;

    // Null once released.
    registry::_Class_Registry* Registry() const { return registry_.get(); }
    utility::IniFileSpec* IniFile() const { return iniFile_.get(); }
    void release();

    QString read(const registry::RegistrySetting<QString>& setting) const;
    int read(const registry::RegistrySetting<int>& setting) const;
    // A failed write is silent: the status stays in the registry object's
    // LastError.
    void write(const registry::RegistrySetting<QString>& setting, const QString& text) const;
    void write(const registry::RegistrySetting<int>& setting, int number) const;

    QString read(const utility::IniSetting<QString>& setting) const;
    qint64 read(const utility::IniSetting<qint64>& setting) const;

private:
    std::unique_ptr<utility::IniFileSpec> iniFile_;
    std::unique_ptr<registry::_Class_Registry> registry_;
};

} // namespace tessarin::settings
