/*
 * Implements the single start-up steps of ProgramStartSteps, each a thin call into the main
 * window, the registry, the message service or a pending stub. createMainWindow must run before
 * any step that uses mainWindow_, because those steps dereference it without a check. The welcome
 * steps work whether or not a welcome exists. The "welcome shown" and "main window ready" lines go
 * to the tessarin.start category at info level, so they only appear when that level is enabled.
 * runEventLoop ends the application when the main window is destroyed.
 */
#include "shell/program_start_steps.h"

#include "fennick/menu_items.h"
#include "fennick/named_globals.h"
#include "fennick/program_folder.h"
#include "fennick/registry_functions.h"
#include "gui/command_dispatch.h"
#include "gui/message_service.h"
#include "shell/chk_flbil_index.h"
#include "shell/destroy_globals.h"
#include "shell/jop2000.h"
#include "shell/pending_services.h"
#include "shell/version_text.h"
#include "shell/wdta_welcome.h"
#include "tables/chk_projekt_db.h"
#include "win/current_folder.h"
#include "win/local_time.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace {

// How far the start has come, for the start-up benchmark.
Q_LOGGING_CATEGORY(startLog, "tessarin.start", QtWarningMsg)

const QString windowKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Fenster");
// Recent projects are stored as values named by their number, which recentProject reads.
const QString projectsKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekte");

// With an empty command the item is matched by id, otherwise by the symbol name of its action. The
// first match is returned, or nullptr when there is none.
QAction* actionOf(const QWidget* menu, const QString& command, int id) {
    for (const MenuItem& item : MenuItems(menu))
        if (command.isEmpty() ? item.id == id : NameSym(item.item) == command)
            return item.item;
    return nullptr;
}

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

void ProgramStartSteps::createMainWindow(const QString& caption) {
    auto* window = new pending::StubShellWindow(&application_);
    // Closing the window deletes it. That fires destroyed, which runEventLoop uses to end the
    // event loop.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    mainWindow_ = window;
    application_.setMainWindow(window);
}

void ProgramStartSteps::publishStatusBar() {
    // The status bar is published under the global name OSTATUSBAR.
    SetGlobalObject(QStringLiteral("OSTATUSBAR"), mainWindow_->statusBar());
}

QString ProgramStartSteps::startVersionText() {
    return GETVER();
}

void ProgramStartSteps::showWelcome(const QString& title, const QString& version, const QString& action) {
    welcome_ = std::make_unique<WDTAWELCOME>(&application_, title, version);
    welcome_->setTXTACTION(action);
    welcome_->SHOW(3);
    // repaint paints at once, before the event loop runs, so the welcome stays visible while the
    // later start steps block.
    welcome_->repaint();
    qCInfo(startLog) << "welcome shown";
}

void ProgramStartSteps::setWelcomeAction(const QString& action) {
    // Does nothing when no welcome is shown or it has already been closed.
    if (welcome_)
        welcome_->setTXTACTION(action);
}

void ProgramStartSteps::checkCatalogueUpdate() {
    pending::stubCheckCatalogueUpdate();
}

void ProgramStartSteps::checkReorganisation() {
    pending::stubCheckReorganisation();
}

void ProgramStartSteps::checkBalanceIndexes() {
    CHKFLBILINDEX();
}

void ProgramStartSteps::initGlobals() {
    pending::stubInitGlobals();
}

void ProgramStartSteps::log(const QString& line) {
    pending::stubLogging(line);
}

QString ProgramStartSteps::programFolder() {
    return tessarin::fennick::programFolder();
}

QString ProgramStartSteps::currentFolder() {
    return tessarin::win::currentFolder();
}

void ProgramStartSteps::installErrorHandler() {
    // Errors are results here, not exceptions: nothing to install.
}

void ProgramStartSteps::startDdeServer() {
    // The DDE server is kept as the dynamic property ODDESERVER of the main window.
    mainWindow_->setProperty("ODDESERVER",
                             QVariant::fromValue(pending::stubCreateVkrxDdeServer(mainWindow_)));
}

WindowGeometry ProgramStartSteps::storedGeometry() {
    // These are raw registry values with no clamping, unlike loadMainWindowGeometry.
    return {RegistryReadInt(CU, windowKey, QStringLiteral("X")),
            RegistryReadInt(CU, windowKey, QStringLiteral("Y")),
            RegistryReadInt(CU, windowKey, QStringLiteral("Breite")),
            RegistryReadInt(CU, windowKey, QStringLiteral("Hoehe"))};
}

void ProgramStartSteps::setApplicationIcon() {
    mainWindow_->setWindowIcon(QIcon::fromTheme(QStringLiteral("applications-engineering")));
}

void ProgramStartSteps::enableStatusBar(const QString& permanentText) {
    mainWindow_->statusBar()->show();
    mainWindow_->statusBar()->showMessage(permanentText);
}

QString ProgramStartSteps::today() {
    // Day and month have two digits and the year has four, separated by dots.
    return tessarin::win::localNow().date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString ProgramStartSteps::mapVersion() {
    return pending::stubMapVersion();
}

QString ProgramStartSteps::programVersion() {
    return GETVERSION();
}

void ProgramStartSteps::addStatusItem(const QString& name, int width, const QString& text) {
    auto* item = new QLabel(text, mainWindow_->statusBar());
    item->setObjectName(name);
    item->setMinimumWidth(width);
    mainWindow_->statusBar()->addPermanentWidget(item);
}

void ProgramStartSteps::placeMainWindow(const WindowGeometry& geometry, const QString& caption) {
    mainWindow_->move(geometry.x, geometry.y);
    mainWindow_->resize(geometry.width, geometry.height);
    mainWindow_->setWindowTitle(caption);
}

QString ProgramStartSteps::environment(const QString& name) {
    // An unset variable gives an empty string.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString ProgramStartSteps::recentProject(int number) {
    // The number is used as the value name, so 1 reads the value "1".
    return RegistryReadString(CU, projectsKey, QString::number(number));
}

void ProgramStartSteps::insertMenuItem(const MenuInsertion& item) {
    QMenuBar* menuBar = mainWindow_->menuBar();
    // When the anchor item is not found, nothing is inserted and no error is raised.
    QAction* before = actionOf(menuBar, item.beforeCommand, item.beforeId);
    if (!before)
        return;
    QMenu* menu = nullptr;
    // The menu is taken from the anchor action's associated objects, and the first QMenu among
    // them wins.
    for (QObject* owner : before->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(owner)))
            break;
    if (!menu)
        return;
    // An id of -1 inserts a separator before the anchor instead of an action.
    if (item.id == -1) {
        menu->insertSeparator(before);
        return;
    }
    // The new action is owned by the menu and goes in right before the anchor.
    auto* action = new QAction(item.caption, menu);
    action->setStatusTip(item.description);
    tessarin::gui::setCommandName(action, item.command);
    SetMenuItemId(action, item.id);
    menu->insertAction(before, action);
}

void ProgramStartSteps::disableCommand(const QString& command) {
    // The id 0 only matters when command is empty; then the first item with id 0 is disabled.
    if (QAction* action = actionOf(mainWindow_->menuBar(), command, 0))
        action->setEnabled(false);
}

void ProgramStartSteps::clearActiveProject() {
    mainWindow_->setProperty("AKTIVESPROJEKT", QString());
}

bool ProgramStartSteps::checkProjectTable() {
    return CHKPROJEKTDB();
}

void ProgramStartSteps::reportProjectTableFailure() {
    auto& messages = tessarin::gui::MessageService::instance();
    messages.beep(tessarin::win::BeepSound::Warning);
    // After the error message, the globals are released through DESTROYGLOBALS.
    messages.error(
        QStringLiteral("Programmstart"),
        QStringLiteral("Die Projekttabelle %1 kann nicht angelegt werden.\r\n"
                       "Bitte prüfen Sie, ob der Ordner beschreibbar ist. Das Programm wird beendet.")
            .arg(tessarin::fennick::programFolder() + QStringLiteral("PROJEKTE.DBF")));
    DESTROYGLOBALS();
}

void ProgramStartSteps::closeWelcome() {
    // After reset, a second call finds no welcome and does nothing.
    if (welcome_)
        welcome_->DESTROY();
    welcome_.reset();
}

void ProgramStartSteps::showMainWindow() {
    // The frame is centred on the primary screen's available area, which replaces the position
    // from placeMainWindow but keeps its size. Without a primary screen the window stays where it
    // was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = mainWindow_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        mainWindow_->move(frame.topLeft());
    }
    mainWindow_->show();
    // The application is told only after the window is shown.
    application_.mainWindowShown();
}

void ProgramStartSteps::openProjectExplorer() {
    tessarin::gui::dispatchCommand(mainWindow_, QStringLiteral("DATEIPROJEKTEXPLORER"));
    // "main window ready" is logged only after the project-explorer command has been dispatched.
    qCInfo(startLog) << "main window ready";
}

int ProgramStartSteps::runEventLoop() {
    // Without a main window, 0 is returned and no event loop runs.
    if (!mainWindow_)
        return 0;
    // Since prepareRuntime turned off quitting on the last closed window, the loop ends only when
    // the main window is destroyed.
    QObject::connect(mainWindow_, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

void ProgramStartSteps::releaseGlobals() {
    // Calls only AxitGlobal, without the release stub that DESTROYGLOBALS runs first.
    AxitGlobal();
}
