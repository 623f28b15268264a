/*
 * Serves the GESETZE topic. execute passes a command word to SHOWGESETZE only when it is one of
 * the four law names. SHOWGESETZE builds the help file's path in the SYS folder, looks it up with
 * findExistingPath and hands the found file to the desktop's program for it, showing a warning
 * when that fails.
 */
#include "dde/gesetze_topic.h"

#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "tables/text_rules.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tessarin::dde {

QStringList GesetzeTopic::items() const {
    return {QStringLiteral("BAUGB"), QStringLiteral("BAUGBMAS"), QStringLiteral("BAUNVO"),
            QStringLiteral("BNATSCHG")};
}

void GesetzeTopic::execute(const DdeCommand& command) {
    // Only the four fixed names reach the file system.
    if (items().contains(command.word))
        SHOWGESETZE(command.word);
}

bool SHOWGESETZE(const QString& name) {
    QString file = name;
    // The check is made on upperName of the name, so "BAUGB" becomes "BAUGB.HLP" and a name that
    // already holds the suffix keeps it.
    if (!tables::upperName(file).contains(QLatin1String(".HLP")))
        file += QStringLiteral(".HLP");
    const std::filesystem::path wanted = (fennick::siblingFolder(QStringLiteral("SYS")) + file).toStdString();
    const auto existing = tessarin::findExistingPath(wanted);
    if (existing &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(existing->string())))) {
        return true;
    }
    // The warning names the wanted path, since on this branch there may be no found file to name.
    gui::MessageService::instance().warning(QStringLiteral("Gesetzestexte"),
                                            QStringLiteral("Der Gesetzestext %1 kann nicht geöffnet werden.")
                                                .arg(QString::fromStdString(wanted.string())));
    return false;
}

} // namespace tessarin::dde
