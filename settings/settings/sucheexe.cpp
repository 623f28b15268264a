#include "settings/sucheexe.h"

#include "settings/settings_choosers.h"

#include "fennick/program_folder.h"

#include "win/current_folder.h"
#include "win/upper_name.h"

namespace tessarin::settings {

QString SUCHEEXE(QWidget* owner, const QString& title) {
    QList<FileFilter> filters;
    QString mask;
    if (title.contains(QStringLiteral("Raster"))) {
        filters = {{QStringLiteral("*.ARX"), QStringLiteral("ARX-Datei")}, allFilesFilter()};
        mask = QStringLiteral("*.ARX");
    } else {
        filters = {{QStringLiteral("*.EXE"), QStringLiteral("EXE-Dateien")},
                   {QStringLiteral("*.BAT"), QStringLiteral("Batch-Dateien")},
                   {QStringLiteral("*.COM"), QStringLiteral("COM-Dateien")},
                   allFilesFilter()}; // in place of "*.*", which needs a dot in the name
        mask = QStringLiteral("*.EXE");
    }
    const QString chosen =
        chooseFileToOpen(owner, title + QStringLiteral(" suchen..."), QString(), mask, filters);
    win::setCurrentFolder(fennick::programFolder());
    // Upper case by the system's fixed map, as every upper-cased name.
    return win::upperName(chosen);
}

} // namespace tessarin::settings
