/*
 * Reads and writes the current profile name through the registry and INI settings declared in the
 * header. Reading takes the registry value first and asks the INI only when that value is empty
 * once trailing blanks are cut. Writing sets the INI first and then the registry. The INI object
 * is the one published under OINI: a published value is copied and a published pointer is borrowed
 * without ownership. When nothing is published, storeCurrentProfileName opens Kardune.INI in the
 * program folder.
 */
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
std::shared_ptr<utility::IniFileSpec> sharedIni() {
    const QVariant ini = fennick::GetGlobal(QStringLiteral("OINI"));
    if (ini.metaType() == QMetaType::fromType<utility::IniFileSpec>()) {
        // A published value is copied into a new object owned by the returned pointer.
        return std::make_shared<utility::IniFileSpec>(ini.value<utility::IniFileSpec>());
    }
    if (ini.metaType() == QMetaType::fromType<utility::WinIniFileSpec>()) {
        return std::make_shared<utility::WinIniFileSpec>(ini.value<utility::WinIniFileSpec>());
    }
    if (ini.metaType() == QMetaType::fromType<utility::IniFileSpec*>() &&
        ini.value<utility::IniFileSpec*>()) {
        // Not ours: the publisher keeps it.
        return std::shared_ptr<utility::IniFileSpec>(ini.value<utility::IniFileSpec*>(),
                                                     [](utility::IniFileSpec*) {});
    }
    return nullptr;
}

} // namespace

QString storedCurrentProfileName() {
    registry::Class_HKCU registry;
    // Only trailing blanks are cut; leading ones stay.
    QString name = withoutTrailingBlanks(kCurrentProfile.read(registry));
    if (name.isEmpty()) {
        if (const std::shared_ptr<utility::IniFileSpec> ini = sharedIni()) {
            name = withoutTrailingBlanks(kIniCurrentProfile.value(*ini));
        }
    }
    return name;
}

void storeCurrentProfileName(const QString& name) {
    std::shared_ptr<utility::IniFileSpec> ini = sharedIni();
    if (!ini) {
        ini = std::make_shared<utility::IniFileSpec>(programFile(QStringLiteral("Kardune.INI")));
    }
    kIniCurrentProfile.setValue(*ini, name);
    registry::Class_HKCU registry;
    kCurrentProfile.write(registry, name);
}

} // namespace tessarin::catalogue
