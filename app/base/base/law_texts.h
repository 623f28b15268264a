#pragma once
// The law texts in the folder SYS and the DDE description in HLP, opened
// with the program the desktop associates with them. A law name that comes
// from a menu, a DDE or an automation client names a file inside SYS and
// nothing else; a help file kept as ".html" or ".pdf" beside the missing
// ".HLP" is shown in its place.
#include "base/tessarin_app_base_export.h"

#include <QString>

class QWidget;

namespace tessarin::base {

// One law-text command of the main menu: the file it looks for in SYS, the
// name it passes on, the caption of its box when the file is missing and
// whether that box belongs to the main window.
struct LawTextCommand {
    QString fileTested;
    QString lawName;
    QString missingCaption;
    bool ownedByMainWindow = false;
};

TESSARIN_APP_BASE_EXPORT const LawTextCommand& lawBauGB();
TESSARIN_APP_BASE_EXPORT const LawTextCommand& lawBauGBMassnahmenG();
TESSARIN_APP_BASE_EXPORT const LawTextCommand& lawBauNVO();
TESSARIN_APP_BASE_EXPORT const LawTextCommand& lawBNatSchG();

// The help file that `law` names: ".HLP" appended unless the upper-cased
// name holds it already. Empty when the name is no plain file name ending in
// ".HLP" (a separator, "..", a wildcard or another extension).
TESSARIN_APP_BASE_EXPORT QString lawTextFileName(const QString& law);

// The file to show for `fileName` in `folder`, found without regard to case:
// the file itself, else an ".html" or ".pdf" of the same base name. Empty
// when there is none.
QString helpFileToShow(const QString& folder, const QString& fileName);

// Shows the law `law` from SYS. A refused or missing name gives the box
// "... nicht gefunden!", a file that no program of the desktop takes the box
// that names it, once the desktop has answered; false when the file was not
// handed to the desktop.
TESSARIN_APP_BASE_EXPORT bool SHOWGESETZE(const QString& law);

// Shows the help file `name` (".HLP" when it has no extension) of `folder`;
// false when it is missing or was not handed to the desktop.
bool SHOWHELP(const QString& folder, const QString& name);

// The command of the main menu: the law when its file is there, else the
// box that says which file is missing.
TESSARIN_APP_BASE_EXPORT void showLawTextCommand(const LawTextCommand& command, QWidget* mainWindow);

// The DDE description "DDE.HLP" of HLP, or the box that says it is missing.
TESSARIN_APP_BASE_EXPORT void showDdeHelp();

} // namespace tessarin::base
