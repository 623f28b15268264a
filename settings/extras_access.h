#pragma once
// How the settings pages reach the dialog's registry object and INI file:
// the registry operations are called by name, as the registry classes offer
// them; an object that is gone (the dialog has ended) reads "" or 0 and
// writes nothing.
#include <QString>

class _Class_Registry;
class IniFileSpec;

namespace tessarin::settings {

QString registryString(_Class_Registry* registry, const QString& subkey, const QString& name);
int registryInt(_Class_Registry* registry, const QString& subkey, const QString& name);
void registryWriteString(_Class_Registry* registry, const QString& subkey, const QString& name,
                         const QString& text);
void registryWriteInt(_Class_Registry* registry, const QString& subkey, const QString& name, int number);

QString iniString(IniFileSpec* ini, const QString& section, const QString& key);
qint64 iniInt(IniFileSpec* ini, const QString& section, const QString& key);

} // namespace tessarin::settings
