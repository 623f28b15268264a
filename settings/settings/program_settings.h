#pragma once
// The settings the program keeps for itself beside those of the settings
// dialog (extras_values.h): in the current user's registry the main window's
// place, the recently opened projects and the project manager's choices, and
// in "Kardune.INI" of the program folder the installation's choices.
#include "registry/registry_setting.h"
#include "utility/ini_setting.h"

#include <QString>

namespace tessarin::settings {

using registry::RegistrySetting;

// Where the main window stood when the program last ended.
inline const QString kWindowKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Fenster");
inline const RegistrySetting<int> kWindowX{kWindowKey, QStringLiteral("X"), 0};
inline const RegistrySetting<int> kWindowY{kWindowKey, QStringLiteral("Y"), 0};
inline const RegistrySetting<int> kWindowWidth{kWindowKey, QStringLiteral("Breite"), 0};
inline const RegistrySetting<int> kWindowHeight{kWindowKey, QStringLiteral("Hoehe"), 0};

// The recently opened projects by place, "1" to "5" (named()).
inline const RegistrySetting<QString> kRecentProject{
    QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekte"), QStringLiteral("%1"), {}};

// Per page of the project window (named() with the page's value name): the
// view button chosen and the file mask.
inline const RegistrySetting<QString> kPageView{
    QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Ansicht"), QStringLiteral("%1"), {}};
inline const RegistrySetting<QString> kPageFileType{
    QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Dateityp"), QStringLiteral("%1"), {}};

// The drawings page: preview shown (1) and the kind of notes (0 to 2).
inline const QString kDrawingTabKey =
    QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Tabzeichnung");
inline const RegistrySetting<int> kDrawingPreview{kDrawingTabKey, QStringLiteral("Voransicht"), 0};
inline const RegistrySetting<int> kDrawingNotes{kDrawingTabKey, QStringLiteral("Detailinfo"), 0};

// The balance window shows an object in the drawing as it is selected,
// unless this holds "0".
inline const RegistrySetting<QString> kQuickZoom{QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekt"),
                                                 QStringLiteral("QuickZoom"), QStringLiteral("1")};

// "Kardune.INI"
inline const utility::IniSetting<QString> kCadVersion{
    QStringLiteral("System"), QStringLiteral("ACADVERSION"), {}};
// Begins with "0": the CAD program is neither attached nor started.
inline const utility::IniSetting<QString> kLoadMap{QStringLiteral("System"), QStringLiteral("LoadMap"), {}};
// 1: the program writes its log.
inline const utility::IniSetting<qint64> kLogging{QStringLiteral("System"), QStringLiteral("Logging"), 0};
// The welcome window's colours, 0 to 255 each; all 0 stands for the
// program's own colours.
inline const utility::IniSetting<qint64> kWelcomeRed{QStringLiteral("Start"), QStringLiteral("Red"), 0};
inline const utility::IniSetting<qint64> kWelcomeGreen{QStringLiteral("Start"), QStringLiteral("Green"), 0};
inline const utility::IniSetting<qint64> kWelcomeBlue{QStringLiteral("Start"), QStringLiteral("Blue"), 0};
inline const utility::IniSetting<qint64> kWelcomeFontRed{QStringLiteral("Start"), QStringLiteral("FontRed"),
                                                         0};
inline const utility::IniSetting<qint64> kWelcomeFontGreen{QStringLiteral("Start"),
                                                           QStringLiteral("FontGreen"), 0};
inline const utility::IniSetting<qint64> kWelcomeFontBlue{QStringLiteral("Start"), QStringLiteral("FontBlue"),
                                                          0};
// The CAD program's folder; while it is empty the settings dialog opens at
// the start.
inline const utility::IniSetting<QString> kCadFolder{
    QStringLiteral("Verzeichnisse"), QStringLiteral("AutoCAD"), {}};
// The command line of the SICAD conversion.
inline const utility::IniSetting<QString> kSicadCommand{
    QStringLiteral("Verzeichnisse"), QStringLiteral("SICAD"), {}};
// The number the next new project gets, kept for installations that still
// read it.
inline const utility::IniSetting<qint64> kNextProjectNumber{QStringLiteral("PROJEKTE"),
                                                            QStringLiteral("NEU_NUMMER"), 0};

} // namespace tessarin::settings
