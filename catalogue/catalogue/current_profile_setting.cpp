#include "catalogue/current_profile_setting.h"

#include "catalogue/catalogue_files.h"
#include "fennick/named_globals.h"
#include "registry/class_hkcu.h"
#include "utility/ini_filespec.h"
#include "utility/win_ini_filespec.h"

#include <memory>

namespace tessarin::catalogue {

namespace {

QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

// The shared INI object: OINI is published by value, or as a pointer, of
// IniFileSpec or WinIniFileSpec. Nothing when none is published.
std::shared_ptr<IniFileSpec> sharedIni() {
    const QVariant ini = GetGlobal(QStringLiteral("OINI"));
    if (ini.metaType() == QMetaType::fromType<IniFileSpec>()) {
        return std::make_shared<IniFileSpec>(ini.value<IniFileSpec>());
    }
    if (ini.metaType() == QMetaType::fromType<WinIniFileSpec>()) {
        return std::make_shared<WinIniFileSpec>(ini.value<WinIniFileSpec>());
    }
    if (ini.metaType() == QMetaType::fromType<IniFileSpec*>() && ini.value<IniFileSpec*>()) {
        // Not ours: the publisher keeps it.
        return std::shared_ptr<IniFileSpec>(ini.value<IniFileSpec*>(), [](IniFileSpec*) {});
    }
    return nullptr;
}

} // namespace

QString storedCurrentProfileName() {
    Class_HKCU registry;
    QString name = withoutTrailingBlanks(kCurrentProfile.read(registry));
    if (name.isEmpty()) {
        if (const std::shared_ptr<IniFileSpec> ini = sharedIni()) {
            name = withoutTrailingBlanks(kIniCurrentProfile.value(*ini));
        }
    }
    return name;
}

void storeCurrentProfileName(const QString& name) {
    std::shared_ptr<IniFileSpec> ini = sharedIni();
    if (!ini) {
        ini = std::make_shared<IniFileSpec>(programFile(QStringLiteral("Kardune.INI")));
    }
    kIniCurrentProfile.setValue(*ini, name);
    Class_HKCU registry;
    kCurrentProfile.write(registry, name);
}

} // namespace tessarin::catalogue
