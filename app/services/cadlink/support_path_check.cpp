// CHKACADSUPPORTPATH: the program's folders go in front of the CAD program's
// support path, and the plot styles come from the USR folder.
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_retry.h"
#include "cadlink/cad_start.h"
#include "cadlink/support_path_entries.h"
#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "win/upper_name.h"

#include <QDir>

namespace tessarin::cadlink {

namespace {

// A folder beside the SYS folder, without its final separator.
QString besideSys(const QString& sysFolder, const QString& sibling) {
    return QDir::cleanPath(tessarin::fennick::siblingFolder(sysFolder, sibling));
}

bool holdsPelkarn(const QString& folder) {
    return tessarin::findExistingPath(QDir(folder).filePath(QStringLiteral("PELKARN.ARX")).toStdString())
        .has_value();
}

// The program's folders for the application, in the order they go onto the path.
QStringList programFolders(const QString& sysFolder, const QString& applicationName) {
    QStringList folders = {QDir::cleanPath(sysFolder)};
    for (const char* sibling : {"PRG", "GFK", "USR", "MNU"})
        folders << besideSys(sysFolder, QString::fromLatin1(sibling));
    const QString application = win::upperName(applicationName);
    if (application.contains(QLatin1String("ZORVATH"))) {
        folders << besideSys(sysFolder, QStringLiteral("INI"));
    } else if (application.contains(QLatin1String("TESSARIN"))) {
        const QString dgm = besideSys(sysFolder, QStringLiteral("DGM"));
        if (holdsPelkarn(dgm))
            folders << dgm;
    }
    return folders;
}

void announce(const QString& addition) {
    QString lines = addition;
    lines.replace(QLatin1Char(';'), QStringLiteral(";\r\n"));
    tessarin::gui::MessageService::instance().information(
        QStringLiteral("AutoCAD Support-Pfad"),
        QStringLiteral("Der eingestellte AutoCAD-Supportpfad muß um den Eintrag\r\n") + lines +
            QStringLiteral("erweitert werden!\r\n\r\nIch nehme diese Änderung jetzt vor!"));
}

} // namespace

bool CHKACADSUPPORTPATH(const QString& sysFolder, const QString& applicationName) {
    const QVariant current = ACADGETPROPERTY(CadProperty::SUPPORTPATH);
    // A path that could not be read is left alone: writing the program's
    // folders alone would lose the user's own entries.
    if (current.metaType().id() != QMetaType::QString)
        return true;
    const QString supportPath = current.toString();
    const SupportPathEntries entries(supportPath);
    QStringList missing;
    for (const QString& folder : programFolders(sysFolder, applicationName)) {
        if (!entries.contains(folder))
            missing << folder;
    }
    if (!missing.isEmpty()) {
        const QString addition = missing.join(QLatin1Char(';')) + QLatin1Char(';');
        announce(addition);
        ACADSETPROPERTY(CadProperty::SUPPORTPATH, addition + supportPath);
        if (win::upperName(applicationName).contains(QLatin1String("ZORVATH")))
            step::put(step::object(step::object(cadLink().GOACAD, QStringLiteral("Preferences")),
                                   QStringLiteral("Files")),
                      QStringLiteral("TemplateDwgPath"), QDir::cleanPath(sysFolder));
    }
    const QString usr = besideSys(sysFolder, QStringLiteral("USR"));
    const QVariant plotStyles = ACADGETPROPERTY(CadProperty::PRINTERSTYLESHEETPATH);
    if (plotStyles.metaType().id() == QMetaType::QString &&
        !SupportPathEntries(plotStyles.toString()).contains(usr))
        ACADSETPROPERTY(CadProperty::PRINTERSTYLESHEETPATH, usr);
    return missing.isEmpty();
}

} // namespace tessarin::cadlink
