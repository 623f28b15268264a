/*
 * Carries out each StartSteps step for the real program by forwarding to the table, registry, CAD,
 * DDE or window code it names. createMainWindow has to run before the steps that use the main
 * window, such as the status bar, icon, menu, placement and DDE server steps. The window deletes
 * itself on close, and mainWindow_ is a QPointer, so mustEnd can tell a window closed during the
 * start from one never made. welcome_ holds the welcome window from showWelcome until
 * closeWelcome.
 */
#include "shell/program_start_steps.h"

#include "base/cad_errors.h"
#include "base/common_helpers.h"
#include "base/init_globals.h"
#include "base/shell_icons.h"
#include "cadlink/cad_start.h"
#include "dde/vkrx_dde_server.h"
#include "fennick/named_globals.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "settings/program_settings.h"
#include "shell/catalogue_update.h"
#include "shell/chk_flbil_index.h"
#include "shell/destroy_globals.h"
#include "shell/jop2000.h"
#include "shell/main_window_geometry.h"
#include "shell/my_shell_window.h"
#include "shell/program_cad_link.h"
#include "shell/reorganisation.h"
#include "shell/version_text.h"
#include "shell/wdta_welcome.h"
#include "tables/chk_projekt_db.h"
#include "win/current_folder.h"
#include "win/date_format.h"
#include "win/local_time.h"
#include "win/quit_request.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>

using tessarin::cadlink::ACADSTART;
using tessarin::cadlink::GETMAPVERSION;

namespace tessarin::shell {

namespace {

// How far the start has come, for the start-up benchmark.
Q_LOGGING_CATEGORY(startLog, "tessarin.start", QtWarningMsg)

} // namespace

ProgramStartSteps::ProgramStartSteps(JOP2000& application) : application_(application) {}

ProgramStartSteps::~ProgramStartSteps() = default;

void ProgramStartSteps::prepareRuntime() {
    // Tables are opened shared, deleted records hidden, dates German with four
    // digits and keys compared by the fixed Windows-1252 order: all of these
    // are the defaults of the table engine. The main window may be hidden by
    // an automation client without ending the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Because the window deletes itself on close, mainWindow_ turns null when it closes, and
// mainWindowMade_ records that it existed. DESTROYGLOBALS becomes the window's way of releasing
// the globals.
void ProgramStartSteps::createMainWindow(const QString& caption) {
    auto* window = new MYSHELLWINDOW(&application_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setCadLink(std::make_unique<ProgramCadLink>());
    window->setReleaseGlobals(DESTROYGLOBALS);
    window->setWindowTitle(caption);
    mainWindow_ = window;
    mainWindowMade_ = true;
    application_.setMainWindow(window);
}

void ProgramStartSteps::publishStatusBar() {
    tessarin::fennick::SetGlobalObject(QStringLiteral("OSTATUSBAR"), mainWindow_->StatusBar());
}

QString ProgramStartSteps::startVersionText() {
    return GETVER();
}

// repaint draws the welcome window at once instead of waiting for an event loop, which runs only
// in runEventLoop.
void ProgramStartSteps::showWelcome(const QString& title, const QString& version, const QString& action) {
    welcome_ = std::make_unique<WDTAWELCOME>(&application_, title, version);
    welcome_->setTXTACTION(action);
    welcome_->SHOW(3);
    welcome_->repaint();
    qCInfo(startLog) << "welcome shown";
}

// Does nothing before showWelcome or after closeWelcome.
void ProgramStartSteps::setWelcomeAction(const QString& action) {
    if (welcome_)
        welcome_->setTXTACTION(action);
}

void ProgramStartSteps::checkCatalogueUpdate() {
    CHKUPDATEOBJEKTDBS();
}

void ProgramStartSteps::checkReorganisation() {
    CHKREORG();
}

void ProgramStartSteps::checkBalanceIndexes() {
    CHKFLBILINDEX();
}

void ProgramStartSteps::initGlobals() {
    // The CAD start function is handed to base first, so it is in place when INITGLOBALS runs.
    tessarin::base::setCadStart(ACADSTART);
    tessarin::base::INITGLOBALS();
}

void ProgramStartSteps::log(const QString& line) {
    tessarin::base::LOGGING(line);
}

QString ProgramStartSteps::programFolder() {
    return tessarin::fennick::programFolder();
}

QString ProgramStartSteps::currentFolder() {
    return tessarin::win::currentFolder();
}

void ProgramStartSteps::installErrorHandler() {
    // The handler is taken from the program state. releaseGlobals later replaces it with an empty
    // one.
    tessarin::base::installRunErrorHandler(tessarin::base::programState().programErrorHandler);
}

void ProgramStartSteps::startDdeServer() {
    // The server is parented to the main window, so it goes when the window is destroyed. Its
    // topics are set up only after the window holds it.
    auto* server = new dde::VKRX_DDESERVER(QStringLiteral("VKRX"), mainWindow_);
    mainWindow_->setODDESERVER(server);
    server->INITTOPICS();
}

WindowGeometry ProgramStartSteps::storedGeometry() {
    // Converts the stored QRect into the plain geometry struct the start steps pass around.
    const QRect stored = loadMainWindowGeometry();
    return {stored.x(), stored.y(), stored.width(), stored.height()};
}

void ProgramStartSteps::setApplicationIcon() {
    mainWindow_->setWindowIcon(tessarin::base::shellIcon(QStringLiteral("AAAAPPICO")));
}

void ProgramStartSteps::enableStatusBar(const QString& permanentText) {
    mainWindow_->StatusBar()->show();
    mainWindow_->StatusBar()->setPermanentText(permanentText);
}

QString ProgramStartSteps::today() {
    return tessarin::win::dateText(tessarin::win::localNow().date());
}

QString ProgramStartSteps::mapVersion() {
    return GETMAPVERSION();
}

QString ProgramStartSteps::programVersion() {
    return GETVERSION();
}

void ProgramStartSteps::addStatusItem(const QString& name, int width, const QString& text) {
    mainWindow_->StatusBar()->addItem(name, width);
    mainWindow_->StatusBar()->setItemText(name, text);
}

void ProgramStartSteps::placeMainWindow(const WindowGeometry& geometry, const QString& caption) {
    mainWindow_->move(geometry.x, geometry.y);
    mainWindow_->resize(geometry.width, geometry.height);
    mainWindow_->setWindowTitle(caption);
}

QString ProgramStartSteps::environment(const QString& name) {
    // The name is converted with the local 8-bit encoding for the lookup. An unset variable gives
    // an empty string.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString ProgramStartSteps::recentProject(int number) {
    // Reads the recent-project value named by the number, 1 to 5, as RecentProjects keeps them.
    return tessarin::settings::kRecentProject.named(QString::number(number)).value();
}

// A non-empty beforeCommand wins over beforeId. A resulting 0, from an unknown command or from
// beforeId 0, inserts nothing, and id -1 inserts a separator instead of an item.
void ProgramStartSteps::insertMenuItem(const MenuInsertion& item) {
    tessarin::base::ShellMenu* menu = mainWindow_->Menu();
    // The item to insert before is looked up anew each time.
    const int before = item.beforeCommand.isEmpty() ? item.beforeId : menu->idOfCommand(item.beforeCommand);
    if (before == 0)
        return;
    if (item.id == -1)
        menu->insertSeparator(before);
    else
        menu->insertItem(item.id, item.caption, item.command, item.description, before);
}

void ProgramStartSteps::disableCommand(const QString& command) {
    tessarin::base::ShellMenu* menu = mainWindow_->Menu();
    // An unknown command gives id 0 and is left alone.
    if (const int id = menu->idOfCommand(command))
        menu->setItemEnabled(id, false);
}

void ProgramStartSteps::clearActiveProject() {
    mainWindow_->setAKTIVESPROJEKT(QString());
}

bool ProgramStartSteps::checkProjectTable() {
    return tessarin::tables::CHKPROJEKTDB();
}

// Beeps, names PROJEKTE.DBF in the program folder in the error text, and then releases the globals
// itself.
void ProgramStartSteps::reportProjectTableFailure() {
    auto& messages = tessarin::gui::MessageService::instance();
    messages.beep(tessarin::win::BeepSound::Warning);
    messages.error(
        QStringLiteral("Programmstart"),
        QStringLiteral("Die Projekttabelle %1 kann nicht angelegt werden.\r\n"
                       "Bitte prüfen Sie, ob der Ordner beschreibbar ist. Das Programm wird beendet.")
            .arg(tessarin::fennick::programFolder() + QStringLiteral("PROJEKTE.DBF")));
    DESTROYGLOBALS();
}

// DESTROY is called on the window before the unique_ptr deletes it. A second call finds welcome_
// empty and does nothing.
void ProgramStartSteps::closeWelcome() {
    if (welcome_)
        welcome_->DESTROY();
    welcome_.reset();
}

void ProgramStartSteps::showMainWindow() {
    // Centres the frame on the primary screen's available area. This keeps the size
    // placeMainWindow set but replaces its position, and without a primary screen the stored
    // position stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = mainWindow_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        mainWindow_->move(frame.topLeft());
    }
    mainWindow_->show();
    application_.mainWindowShown();
}

void ProgramStartSteps::openProjectExplorer() {
    // The explorer opens only while the main window exists, but the log line is written either
    // way.
    if (mainWindow_)
        mainWindow_->DATEIPROJEKTEXPLORER();
    qCInfo(startLog) << "main window ready";
}

int ProgramStartSteps::runEventLoop() {
    // An application loop would forget a quit request made before it starts.
    if (mustEnd() || !mainWindow_)
        return 0;
    // Since prepareRuntime turned off quitting on the last closed window, the loop ends with 0
    // only when the main window is destroyed.
    QObject::connect(mainWindow_, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

void ProgramStartSteps::releaseGlobals() {
    // The fennick globals go first, then the program state, and finally the error handler.
    tessarin::fennick::AxitGlobal();
    // After a run that ended without the main window's closing, the log and
    // the id counter go with the globals (without the log's last line).
    tessarin::base::releaseProgramState();
    // The run is over: its error handler goes with it.
    tessarin::base::installRunErrorHandler({});
}

bool ProgramStartSteps::mustEnd() {
    // Before createMainWindow, a null mainWindow_ does not count as gone; only a window made and
    // since destroyed does.
    const bool mainWindowGone = mainWindowMade_ && !mainWindow_;
    return tessarin::win::QuitRequest::requested() || mainWindowGone;
}

} // namespace tessarin::shell
