#pragma once
// Where the settings dialog keeps its values: the registry key of the
// current user with one value per setting, and the older INI layout that
// serves as fallback while the registry holds nothing yet. The program's
// readers of these settings read them through the same declarations.
#include "registry/registry_setting.h"
#include "utility/ini_setting.h"

#include <QString>

namespace tessarin::settings {

using registry::RegistrySetting;

inline const QString kExtrasKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");
inline const QString kFontsKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras\\Fonts");

// The three flags are numbers (REG_DWORD 1 or 0), read as general_settings.h
// says.
inline const RegistrySetting<int> kConfirmClose{kExtrasKey, QStringLiteral("Allgemein-Beenden_Bestätigen"),
                                                0};
inline const RegistrySetting<int> kKeepSize{kExtrasKey, QStringLiteral("Allgemein-Größe_merken"), 0};
inline const RegistrySetting<int> kConfirmCloseAcad{kExtrasKey,
                                                    QStringLiteral("Allgemein-ACADEnde_Bestätigen"), 0};
// The font edit fields get, as a text: "1" the system's, "2" the program's
// own, "3" the user's font kept under kEditFont.
inline const RegistrySetting<QString> kEditFontChoice{kExtrasKey, QStringLiteral("Allgemein-EditFont"), {}};
inline const RegistrySetting<QString> kEditFont{kFontsKey, QStringLiteral("EditFont"), {}};
// What the stored font is for; a font value is written with it.
inline const QString kEditFontDescription = QStringLiteral("CustomerFont");

inline const RegistrySetting<QString> kPrototyp{kExtrasKey, QStringLiteral("ACAD-Prototyp"), {}};
inline const RegistrySetting<QString> kProfil{kExtrasKey, QStringLiteral("ACAD-Profil"), {}};

inline const RegistrySetting<QString> kRasterprogramm{
    kExtrasKey, QStringLiteral("Zusatz-Rasterprogramm"), {}};
inline const RegistrySetting<QString> kCadRaster{kExtrasKey, QStringLiteral("Zusatz-CADRaster"), {}};
inline const RegistrySetting<QString> kCadOverlay{kExtrasKey, QStringLiteral("Zusatz-CADOverlay"), {}};
inline const RegistrySetting<QString> kSicad{kExtrasKey, QStringLiteral("Zusatz-SICAD"), {}};
inline const RegistrySetting<int> kRasterladen{kExtrasKey, QStringLiteral("Zusatz-Rasterladen"), 0};

// The older layout in "Kardune.INI" of the program folder.
inline const QString kIniFile = QStringLiteral("Kardune.INI");
inline const utility::IniSetting<qint64> kIniConfirmClose{QStringLiteral("Allgemein"),
                                                          QStringLiteral("Beenden_Bestätigen"), 0};
inline const utility::IniSetting<qint64> kIniKeepSize{QStringLiteral("Allgemein"),
                                                      QStringLiteral("Größe_merken"), 0};
inline const utility::IniSetting<qint64> kIniConfirmCloseAcad{QStringLiteral("Allgemein"),
                                                              QStringLiteral("ACADEnde_Bestätigen"), 0};
inline const utility::IniSetting<QString> kIniEditFontChoice{
    QStringLiteral("Allgemein"), QStringLiteral("EditFont"), {}};
inline const utility::IniSetting<QString> kIniPrototyp{
    QStringLiteral("ACAD"), QStringLiteral("Prototyp"), {}};
inline const utility::IniSetting<QString> kIniProfil{QStringLiteral("ACAD"), QStringLiteral("Profil"), {}};

} // namespace tessarin::settings
