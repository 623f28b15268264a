#pragma once
// Where the settings dialog keeps its values: the registry key of the
// current user, the names of its values, and the older INI layout that
// serves as fallback while the registry holds nothing yet.
#include <QString>

namespace tessarin::settings {

inline const QString kExtrasKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");
inline const QString kFontsKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras\\Fonts");

inline const QString kConfirmClose = QStringLiteral("Allgemein-Beenden_Bestätigen");
inline const QString kKeepSize = QStringLiteral("Allgemein-Größe_merken");
inline const QString kConfirmCloseAcad = QStringLiteral("Allgemein-ACADEnde_Bestätigen");
inline const QString kEditFontChoice = QStringLiteral("Allgemein-EditFont");
inline const QString kEditFont = QStringLiteral("EditFont");
inline const QString kEditFontDescription = QStringLiteral("CustomerFont");

inline const QString kPrototyp = QStringLiteral("ACAD-Prototyp");
inline const QString kProfil = QStringLiteral("ACAD-Profil");

inline const QString kRasterprogramm = QStringLiteral("Zusatz-Rasterprogramm");
inline const QString kCadRaster = QStringLiteral("Zusatz-CADRaster");
inline const QString kCadOverlay = QStringLiteral("Zusatz-CADOverlay");
inline const QString kSicad = QStringLiteral("Zusatz-SICAD");
inline const QString kRasterladen = QStringLiteral("Zusatz-Rasterladen");

inline const QString kIniFile = QStringLiteral("Kardune.INI");
inline const QString kIniAllgemein = QStringLiteral("Allgemein");
inline const QString kIniAcad = QStringLiteral("ACAD");

} // namespace tessarin::settings
