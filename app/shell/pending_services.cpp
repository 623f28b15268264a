#include "shell/pending_services.h"

#include "core/cp1252.h"
#include "fennick/menu_items.h"
#include "fennick/named_globals.h"
#include "fennick/program_folder.h"
#include "gui/command_dispatch.h"
#include "gui/message_service.h"
#include "ipc/dde_server.h"
#include "shell/destroy_globals.h"
#include "utility/ini_filespec.h"
#include "utility/log_file.h"
#include "win/current_folder.h"
#include "win/local_time.h"

#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QSysInfo>
#include <memory>

namespace pending {

namespace {

std::unique_ptr<LogFile> stubLog;

QString computerName() {
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("TESSARIN") : name.toUpper();
}

} // namespace

bool stubEnsureInstallation() {
    return QDir().mkpath(tessarin::fennick::locateProgramFolder());
}

void stubInitGlobals() {
    const QString folder = tessarin::fennick::locateProgramFolder();
    SetGlobal(QStringLiteral("CDBKPATH"), folder);
    tessarin::win::setCurrentFolder(folder);
    const IniFileSpec ini(folder + QStringLiteral("Kardune.INI"));
    if (ini.GetInt(QStringLiteral("System"), QStringLiteral("Logging")) == 1)
        stubLog = std::make_unique<LogFile>(folder + computerName() + QStringLiteral(".LOG"), true);
}

void stubLogging(const QString& text) {
    if (stubLog)
        stubLog->Write(tessarin::win::localNow().toString(QStringLiteral("dd.MM.yyyy\thh:mm:ss")) +
                       QLatin1Char('\t') + computerName() + QLatin1Char('\t') + text);
}

void stubReleaseGlobals() {
    if (!stubLog)
        return;
    stubLogging(QStringLiteral("Ende..."));
    stubLog->Close();
    stubLog.reset();
}

void stubCheckCatalogueUpdate() {}
void stubCheckReorganisation() {}
void stubMemoryCheck() {}

QString stubMapVersion() {
    return QStringLiteral("?");
}

void stubShowLawText(const QString& name) {
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
                       !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
                       name != QLatin1String("..");
    tessarin::gui::MessageService::instance().information(
        QStringLiteral("Gesetzestexte"),
        plain ? QStringLiteral("Der Gesetzestext %1 ist nicht installiert.").arg(name)
              : QStringLiteral("Ungültiger Name eines Gesetzestextes: %1").arg(name));
}

QObject* stubCreateVkrxDdeServer(QObject* owner) {
    auto* server = new tessarin::ipc::DdeServer(QStringLiteral("VKRX"), owner);
    for (const char* topic : {"SYSTEM", "FESTSETZUNG", "GESETZE", "KARDUNE_INI", "MESSAGES", "SACHDATEN",
                              "ZUORDNUNG", "LAYERGRUPPEN"})
        server->addTopic(QString::fromLatin1(topic));
    return server;
}

StubShellWindow::StubShellWindow(QObject* owner) {
    Q_UNUSED(owner);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction* show = file->addAction(QStringLiteral("&AutoCAD anzeigen"));
    tessarin::gui::setCommandName(show, QStringLiteral("AUTOCADANZEIGEN"));
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Beenden"));
    tessarin::gui::setCommandName(quit, QStringLiteral("AUSIS"));
    QMenu* extras = menuBar()->addMenu(QStringLiteral("E&xtras"));
    QAction* profile = extras->addAction(QStringLiteral("&Aktuelles Profil bearbeiten\tSTRG+O"));
    tessarin::gui::setCommandName(profile, QStringLiteral("EXTRASOBJEKTVERWALTUNG"));
    SetMenuItemId(profile, 26485);
    tessarin::gui::connectCommands(menuBar(), this);
    setCentralWidget(new QWidget(this));
}

void StubShellWindow::AUSIS() {
    close();
}

bool StubShellWindow::QUERYCLOSE() {
    DESTROYGLOBALS();
    return true;
}

void StubShellWindow::closeWithoutQuestion() {
    close();
}

void StubShellWindow::closeEvent(QCloseEvent* event) {
    if (closed_ || QUERYCLOSE()) {
        closed_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace pending

namespace pending {

QString stubProjectKey(const QString& name) {
    QString key = QString::fromStdString(tessarin::upperUtf8(name.toStdString()));
    key.replace(QStringLiteral("Ä"), QStringLiteral("AE"))
        .replace(QStringLiteral("Ö"), QStringLiteral("OE"))
        .replace(QStringLiteral("Ü"), QStringLiteral("UE"))
        .replace(QStringLiteral("ß"), QStringLiteral("SS"))
        .replace(QLatin1Char(' '), QLatin1Char('_'));
    return key;
}

} // namespace pending
