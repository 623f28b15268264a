#pragma once
// What the settings pages read and write through: the dialog's registry
// object (the current user's) and the older INI file "Kardune.INI" in the
// program folder. The dialog owns one and
// releases both when it ends; after that reads give "" or 0 and writes do
// nothing.
#include "settings/pirundel_export.h"

#include <QString>
#include <memory>

class _Class_Registry;
class IniFileSpec;

class PIRUNDEL_EXPORT ExtrasContext {
public:
    ExtrasContext();
    ~ExtrasContext();
    ExtrasContext(const ExtrasContext&) = delete;
    ExtrasContext& operator=(const ExtrasContext&) = delete;

    // Null once released.
    _Class_Registry* Registry() const { return registry_.get(); }
    IniFileSpec* IniFile() const { return iniFile_.get(); }
    void release();

    QString readString(const QString& subkey, const QString& name) const;
    int readInt(const QString& subkey, const QString& name) const;
    // A failed write is silent: the status stays in the registry object's
    // LastError.
    void writeString(const QString& subkey, const QString& name, const QString& text) const;
    void writeInt(const QString& subkey, const QString& name, int number) const;

    QString iniString(const QString& section, const QString& key) const;
    qint64 iniInt(const QString& section, const QString& key) const;

private:
    std::unique_ptr<IniFileSpec> iniFile_;
    std::unique_ptr<_Class_Registry> registry_;
};
