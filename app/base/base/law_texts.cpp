/*
 * Turns a law name into a plain ".HLP" file name inside SYS, finds that file or an ".html" or
 * ".pdf" beside it regardless of case, and hands it to the desktop's opener. When nothing is found
 * it shows a "nicht gefunden!" box. The menu commands first test their own file, so their box
 * carries their caption and owner, then pass the law name to SHOWGESETZE, which looks the file up
 * again.
 */
#include "base/law_texts.h"

#include "base/common_helpers.h"
#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"
#include "gui/desktop_opener.h"
#include "gui/message_service.h"

#include <QDir>
#include <QFileInfo>

using tessarin::gui::MessageService;

namespace tessarin::base {

namespace {

const QString kHlp = QStringLiteral(".HLP");
const QString kLawsCaption = QStringLiteral("Gesetzestexte");

// A match that is a folder, or anything else but a regular file, counts as missing.
QString existing(const QString& path) {
    const auto found = findExistingPath(path.toStdString());
    if (!found || !std::filesystem::is_regular_file(*found)) {
        return {};
    }
    return QString::fromStdString(found->string());
}

void missingBox(const QString& caption, const QString& what, QWidget* owner) {
    MessageService::instance().information(caption, what + QStringLiteral(" nicht gefunden!"),
                                           QMessageBox::Ok, QMessageBox::NoButton, owner);
}

// The desktop's "open" on the file; a box, once the desktop has answered,
// when no program took it. False when it could not even be asked.
bool openWithDesktop(const QString& file, const QString& caption) {
    // The warning runs later, from the opener's callback, and only when no program took the file;
    // the returned flag only says whether the desktop was asked.
    return gui::DesktopOpener::instance().open(file, [file, caption] {
        MessageService::instance().warning(
            caption, QStringLiteral("Für die Datei\r\n%1\r\nist kein Programm zum Anzeigen zugeordnet, oder "
                                    "das Programm ließ sich nicht starten.")
                         .arg(QDir::toNativeSeparators(file)));
    });
}

} // namespace

const LawTextCommand& lawBauGB() {
    // Of the four commands, only BauGB's missing-file box has no owner; the other three belong to
    // the main window.
    static const LawTextCommand command{QStringLiteral("BauGB.HLP"), QStringLiteral("BAUGB"),
                                        QStringLiteral("BauGB"), false};
    return command;
}

const LawTextCommand& lawBauGBMassnahmenG() {
    static const LawTextCommand command{QStringLiteral("BauGBMas.HLP"), QStringLiteral("BauGBMas"),
                                        QStringLiteral("BauGB MassnG"), true};
    return command;
}

const LawTextCommand& lawBauNVO() {
    static const LawTextCommand command{QStringLiteral("BauNVO.HLP"), QStringLiteral("BAUNVO"),
                                        QStringLiteral("BauNVO"), true};
    return command;
}

const LawTextCommand& lawBNatSchG() {
    static const LawTextCommand command{QStringLiteral("BNatSchG.HLP"), QStringLiteral("BNATSCHG"),
                                        QStringLiteral("BNatSchG"), true};
    return command;
}

QString lawTextFileName(const QString& law) {
    QString name = law.trimmed();
    // Examples: " baugb " becomes "baugb.HLP"; "BauGB.hlp" already holds ".HLP" once upper-cased
    // and is kept; "notes.txt" is refused.
    if (!name.toUpper().contains(kHlp)) {
        // A name with an extension of its own is not a law text.
        if (name.contains(QLatin1Char('.'))) {
            return {};
        }
        name += kHlp;
    }
    // The extension must also end the name and not be the whole of it: "a.HLP.txt" and ".HLP"
    // alone are refused here.
    if (!VALIDFILENAME(name) || name.contains(QStringLiteral("..")) ||
        !name.endsWith(kHlp, Qt::CaseInsensitive) || name.size() == kHlp.size()) {
        return {};
    }
    return name;
}

QString helpFileToShow(const QString& folder, const QString& fileName) {
    const QString file = existing(folder + fileName);
    if (!file.isEmpty()) {
        return file;
    }
    // completeBaseName drops only the last suffix, so "BauGB.HLP" falls back to "BauGB.html", then
    // to "BauGB.pdf".
    const QString base = folder + QFileInfo(fileName).completeBaseName();
    for (const QString& extension : {QStringLiteral(".html"), QStringLiteral(".pdf")}) {
        const QString other = existing(base + extension);
        if (!other.isEmpty()) {
            return other;
        }
    }
    return {};
}

bool SHOWGESETZE(const QString& law) {
    const QString fileName = lawTextFileName(law);
    if (fileName.isEmpty()) {
        // A refused name is shown as given, never as a path built from it.
        missingBox(kLawsCaption, law.trimmed(), nullptr);
        return false;
    }
    const QString sys = fennick::siblingFolder(QStringLiteral("SYS"));
    const QString file = helpFileToShow(sys, fileName);
    if (file.isEmpty()) {
        // The box names the ".HLP" path even though the fallbacks were tried as well.
        missingBox(kLawsCaption, sys + fileName, nullptr);
        return false;
    }
    return openWithDesktop(file, kLawsCaption);
}

bool SHOWHELP(const QString& folder, const QString& name) {
    // "DDE" becomes "DDE.HLP"; "notes.pdf" is kept as given.
    const QString fileName = QFileInfo(name).suffix().isEmpty() ? name + kHlp : name;
    const QString file = helpFileToShow(folder, fileName);
    return !file.isEmpty() && openWithDesktop(file, QStringLiteral("Hilfe"));
}

void showLawTextCommand(const LawTextCommand& command, QWidget* mainWindow) {
    const QString sys = fennick::siblingFolder(QStringLiteral("SYS"));
    // The tested file and the law name may differ. SHOWGESETZE looks the file up again from
    // lawName, so "BauGBMas" gives "BauGBMas.HLP".
    if (helpFileToShow(sys, command.fileTested).isEmpty()) {
        missingBox(command.missingCaption, sys + command.fileTested,
                   command.ownedByMainWindow ? mainWindow : nullptr);
        return;
    }
    SHOWGESETZE(command.lawName);
}

void showDdeHelp() {
    const QString hlp = fennick::siblingFolder(QStringLiteral("HLP"));
    const QString fileName = QStringLiteral("DDE.HLP");
    // Checked here because SHOWHELP shows no box of its own when the file is missing.
    if (helpFileToShow(hlp, fileName).isEmpty()) {
        missingBox(QStringLiteral("DDE-Hilfe"), hlp + fileName, nullptr);
        return;
    }
    SHOWHELP(hlp, QStringLiteral("DDE"));
}

} // namespace tessarin::base
