#include "shell/my_shell_window.h"

#include "base/common_helpers.h"
#include "base/law_texts.h"
#include "base/menu_entry_name.h"
#include "base/project_key.h"
#include "base/project_lookup.h"
#include "base/project_window_seam.h"
#include "dde/vkrx_dde_server.h"
#include "fennick/program_folder.h"
#include "gui/class_factory.h"
#include "gui/command_dispatch.h"
#include "gui/german_number.h"
#include "gui/message_service.h"
#include "gui/window_placement.h"
#include "profiles/wdta_objekt_profil.h"
#include "settings/program_settings.h"
#include "settings/wdlg_extras.h"
#include "shell/main_window_geometry.h"
#include "shell/memory_display.h"
#include "shell/recent_projects.h"
#include "shell/reorganisation.h"
#include "shell/wdta_info.h"
#include "tables/chk_projekt_db.h"
#include "tables/chk_zeichnungs_db.h"
#include "tables/pm_db.h"
#include "utility/ini_filespec.h"
#include "utility/outside_programs.h"
#include "utility/value_viewer.h"
#include "win/current_folder.h"
#include "win/message_beep.h"
#include "win/upper_name.h"

#include <QApplication>
#include <QMdiSubWindow>

using tessarin::gui::MessageService;

namespace tessarin::shell {

namespace {

constexpr int kShowNormal = 0;
constexpr int kShowCentered = 3;

// A command line split into the program and the rest: the program is the
// first word, or the text between the first pair of double quotes.
QPair<QString, QString> splitCommandLine(const QString& commandLine) {
    const QString line = commandLine.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype end = line.indexOf(QLatin1Char('"'), 1);
        if (end < 0) {
            return {line.mid(1), {}};
        }
        return {line.mid(1, end - 1), line.mid(end + 1).trimmed()};
    }
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? QPair<QString, QString>{line, {}}
                     : QPair<QString, QString>{line.left(blank), line.mid(blank + 1).trimmed()};
}

// The windows the main menu creates by class name. A class registered
// already (a test's stand-in) stays.
void registerMenuWindowClasses() {
    if (!tessarin::gui::ClassFactory::isRegistered(QStringLiteral("wdlgExtras"))) {
        tessarin::gui::ClassFactory::registerClass(settings::wdlgExtras::staticMetaObject);
    }
    if (!tessarin::gui::ClassFactory::isRegistered(QStringLiteral("WDTAOBJEKTPROFIL"))) {
        tessarin::gui::ClassFactory::registerClass(profiles::WDTAOBJEKTPROFIL::staticMetaObject);
    }
}

// The status bar's progress bar: 150 x 18 where the window has room, and
// narrower in a narrow window, so that it never widens the window.
class ShellProgressBar : public QProgressBar {
public:
    static constexpr QSize Size{150, 18};
    using QProgressBar::QProgressBar;
    QSize sizeHint() const override { return Size; }
    QSize minimumSizeHint() const override { return {Size.width() / 4, Size.height()}; }
};

} // namespace

MYSHELLWINDOW::MYSHELLWINDOW(QObject* owner)
    : tessarin::base::STANDARDSHELLWINDOW(owner), openProjects_(new AutomationCollection(this)),
      cadLink_(std::make_unique<tessarin::base::CadLinkNotBuiltYet>()) {
    setObjectName(QStringLiteral("MYSHELLWINDOW"));
    registerMenuWindowClasses();
    auto* bar = new ShellProgressBar(StatusBar());
    bar->setObjectName(QStringLiteral("SHELLPROGBAR"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMaximumSize(ShellProgressBar::Size);
    bar->resize(ShellProgressBar::Size);
    bar->setTextVisible(false);
    StatusBar()->insertWidget(0, bar);
    progressBar_ = bar;
    // Wide enough for the memory of a long session with many projects open.
    const int memoryWidth =
        StatusBar()->fontMetrics().horizontalAdvance(QStringLiteral("Speicher: 9.999.999 KB")) + 8;
    StatusBar()->addItem(MemoryItem, qMax(120, memoryWidth));
    StatusBar()->setItemText(MemoryItem, memoryText());
    // Commands nobody answers reach the debug box instead of vanishing.
    tessarin::gui::connectCommands(Menu()->menuBar(), this,
                                   [this](const QString& command) { MENUCOMMAND(command); });
    // The base built the menu before this class's commands existed.
    Menu()->refreshStates();
}

MYSHELLWINDOW::~MYSHELLWINDOW() {
    // The child windows go while the records of open projects that they
    // keep right still exist.
    for (QMdiSubWindow* child : MdiArea()->subWindowList()) {
        delete child;
    }
}

void MYSHELLWINDOW::setODDESERVER(QObject* server) {
    if (server == nullptr || qobject_cast<dde::VKRX_DDESERVER*>(server) != nullptr) {
        ddeServer_ = server;
    }
}

tessarin::base::CatalogueService* MYSHELLWINDOW::catalogueService() const {
    return dynamic_cast<tessarin::base::CatalogueService*>(ddeServer_.data());
}

void MYSHELLWINDOW::setODDECLIENT(QObject* client) {
    if (client == nullptr || client->inherits("DDECLIENT")) {
        ddeClient_ = client;
    }
}

void MYSHELLWINDOW::setSHELLPROGBAR(QProgressBar* bar) {
    if (bar != nullptr) {
        progressBar_ = bar;
    }
}

void MYSHELLWINDOW::setCadLink(std::unique_ptr<tessarin::base::ShellCadLink> link) {
    if (link != nullptr) {
        cadLink_ = std::move(link);
    }
}

bool MYSHELLWINDOW::QUERYCLOSE() {
    // A close asked for while the exit's boxes are open waits for them; one
    // that comes after the exit passed lets the window go.
    if (ended_) {
        return true;
    }
    if (closing_) {
        return false;
    }
    closing_ = true;
    ExitRequest request;
    request.endWithoutAsking = endeOhneFrage_;
    request.settings = tessarin::settings::readExitFlags();
    request.geometry = QRect(pos(), size());
    request.window = this;
    request.closeWindows = [this] {
        return CloseChildWindows() && closeProjectChooser();
    };
    request.cad = cadLink_.get();
    request.releaseGlobals = releaseGlobals_;
    ended_ = runExitSequence(request);
    closing_ = false;
    return ended_;
}

void MYSHELLWINDOW::AUSIS() {
    // The explorer closes with the other windows once the end is confirmed.
    ENDWINDOW();
}

bool MYSHELLWINDOW::closeProjectChooser() {
    QWidget* chooser = projectChooser();
    return chooser == nullptr || chooser->close();
}

void MYSHELLWINDOW::AUTOCADANZEIGEN() {
    const tessarin::base::CadCallResult shown = cadLink_->bringToFront();
    if (!shown.ok) {
        MessageService::instance().warning(QStringLiteral("AutoCAD Map"), shown.description, QMessageBox::Ok,
                                           QMessageBox::NoButton, this);
    }
}

void MYSHELLWINDOW::showSettingsDialog(int showState) {
    QObject* dialog = tessarin::gui::ClassFactory::create(QStringLiteral("wdlgExtras"), this);
    if (dialog == nullptr) {
        MessageService::instance().error(
            QStringLiteral("Voreinstellungen"),
            QStringLiteral("Der Dialog der Voreinstellungen ist nicht verfügbar."), QMessageBox::Ok,
            QMessageBox::NoButton, this);
        return;
    }
    if (!QMetaObject::invokeMethod(dialog, "Show", Qt::DirectConnection, Q_ARG(int, showState))) {
        if (auto* widget = qobject_cast<QWidget*>(dialog)) {
            widget->show();
        }
    }
}

void MYSHELLWINDOW::OBJEKTPROFILE() {
    // One profile window at a time, so that no second list goes stale
    // beside it: the menu brings the open one to the front.
    if (profileWindow_ != nullptr) {
        focusProjectWindow(profileWindow_);
        return;
    }
    auto* window =
        qobject_cast<QWidget*>(tessarin::gui::ClassFactory::create(QStringLiteral("WDTAOBJEKTPROFIL"), this));
    if (window == nullptr) {
        return;
    }
    profileWindow_ = window;
    // The window's designed size, not its smallest; it ends itself
    // ("Beenden") and its frame goes with it.
    tessarin::gui::showInArea(MdiArea(), window, window->size());
}

void MYSHELLWINDOW::EXTRASVOREINSTELLUNGEN() {
    showSettingsDialog(kShowCentered);
}

void MYSHELLWINDOW::EXTRASVERZEICHNISSE() {
    tessarin::win::setCurrentFolder(tessarin::fennick::programFolder());
    showSettingsDialog(kShowNormal);
}

void MYSHELLWINDOW::CHKSYSTEMPATHS() {
    const tessarin::utility::IniFileSpec ini(tessarin::fennick::programFolder() +
                                             QStringLiteral("KARDUNE.INI"));
    if (tessarin::settings::kCadFolder.value(ini).isEmpty()) {
        EXTRASVOREINSTELLUNGEN();
    }
}

void MYSHELLWINDOW::ANWENDUNGEN_SICAD() {
    const tessarin::utility::IniFileSpec ini(tessarin::fennick::programFolder() +
                                             QStringLiteral("KARDUNE.INI"));
    const QString commandLine = tessarin::settings::kSicadCommand.value(ini);
    const auto [program, parameters] = splitCommandLine(commandLine);
    if (program.isEmpty()) {
        MessageService::instance().warning(QStringLiteral("SICAD-Konvertierung"),
                                           QStringLiteral("Für die SICAD-Konvertierung ist kein Programm "
                                                          "eingetragen."),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    if (!tessarin::utility::StartExtern(program, QString(), parameters)) {
        MessageService::instance().warning(
            QStringLiteral("SICAD-Konvertierung"),
            QStringLiteral("Das Programm %1 konnte nicht gestartet werden.").arg(program), QMessageBox::Ok,
            QMessageBox::NoButton, this);
    }
}

void MYSHELLWINDOW::ANWENDUNGEN_EDBS() {
    MessageService::instance().information(QStringLiteral("EDBS-Daten einlesen"),
                                           QStringLiteral("Dieses Programm ist nicht auf Ihrer Festplatte "
                                                          "installiert!"),
                                           QMessageBox::Ok, QMessageBox::NoButton, this);
}

void MYSHELLWINDOW::GESETZEBAUGB() {
    tessarin::base::showLawTextCommand(tessarin::base::lawBauGB(), this);
}

void MYSHELLWINDOW::GESETZEBAUGBMASSNAHMENG() {
    tessarin::base::showLawTextCommand(tessarin::base::lawBauGBMassnahmenG(), this);
}

void MYSHELLWINDOW::GESETZEBAUNVO() {
    tessarin::base::showLawTextCommand(tessarin::base::lawBauNVO(), this);
}

void MYSHELLWINDOW::GESETZEBNATSCHG() {
    tessarin::base::showLawTextCommand(tessarin::base::lawBNatSchG(), this);
}

void MYSHELLWINDOW::VKRXDDEHLP() {
    tessarin::base::showDdeHelp();
}

void MYSHELLWINDOW::ORLO_INFO() {
    SHOWINFO(this);
}

void MYSHELLWINDOW::SHOWMEMORY() {
    shell::SHOWMEMORY(this);
}

void MYSHELLWINDOW::EXTRASREORGANISATION() {
    const QString caption = QStringLiteral("Datenreorganisation");
    if (MessageService::instance().warning(
            caption,
            QStringLiteral("Das Programm muß nach der Reorganisation neu gestartet werden!\r\n"
                           "Wollen Sie die Reorganisation jetzt durchführen?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
        return;
    }
    // The windows hold the tables whose index files go; each may still ask
    // to save its record.
    MdiArea()->closeAllSubWindows();
    const QString folder = tessarin::fennick::programFolder();
    const auto showDeleting = [this](const QString& name) {
        StatusBar()->showMessage(QStringLiteral("Lösche Indexdatei ") + name);
    };
    QStringList inUse = deleteMatchingFiles(folder, QStringLiteral("*.NTX"), showDeleting);
    inUse << deleteMatchingFiles(folder, QStringLiteral("*.CDX"), showDeleting);
    tessarin::tables::CHKPROJEKTDB();
    tessarin::win::messageBeep(tessarin::win::BeepSound::Default);
    const bool requestWritten = writeReorgRequest(folder);
    StatusBar()->showMessage(QString());
    QString text = QStringLiteral("Reorganisation abgeschlossen, das Programm wird beendet!");
    if (!inUse.isEmpty()) {
        text += QStringLiteral("\r\n\r\nDiese Indexdateien sind in Gebrauch und wurden nicht gelöscht:\r\n") +
                inUse.join(QStringLiteral("\r\n"));
        if (requestWritten) {
            text += QStringLiteral("\r\nSie werden beim nächsten Start gelöscht.");
        }
    }
    MessageService::instance().information(caption, text, QMessageBox::Ok, QMessageBox::NoButton, this);
    setEndeOhneFrage(true);
    FILEEXIT();
}

void MYSHELLWINDOW::setAKTIVESPROJEKT(const QString& name) {
    aktivesProjekt_ = tessarin::base::STRNOUMLAUT(name).replace(QLatin1Char(' '), QLatin1Char('_'));
}

void MYSHELLWINDOW::showStatusText(const QString& text) {
    StatusBar()->showMessage(text);
}

void MYSHELLWINDOW::setMenuCommandEnabled(const QString& command, bool enabled) {
    Menu()->setItemEnabled(tessarin::base::MENUGETID(Menu()->menuBar(), command), enabled);
}

QWidget* MYSHELLWINDOW::DATEIPROJEKTBEARBEITEN(const QString& name, const QString& tab, const QString& file) {
    using tessarin::shell::RecentProjects;
    const QStringList recent = RecentProjects::read();
    const QString searchName = tessarin::win::upperName(name.trimmed());
    // The project is its record: a window that shows the name may belong to
    // another project now, renamed since (by another workstation).
    if (const std::optional<tessarin::base::ProjectRecord> stored = tessarin::base::findProject(searchName)) {
        RecentProjects::write(RecentProjects::withOpened(recent, name));
        if (QWidget* open = openProjectList_.windowOfRecord(stored->recno)) {
            focusProjectWindow(open);
        } else if (!keyHeldByOpenProject(stored->name)) {
            // The CAD side knows the open projects by their keys: a second
            // project of one key would be given the first one's data and window.
            openProjectWindow(*stored, {searchName, tab, file});
        }
    } else if (QWidget* open = openProjectList_.windowOf(searchName)) {
        // Its record no longer has that name, and no other record has it.
        RecentProjects::write(RecentProjects::withOpened(recent, name));
        focusProjectWindow(open);
    } else {
        // A name that names no project leaves the recent list, so that its
        // menu item does not offer it again; it takes no other project's
        // place there on its way out.
        RecentProjects::write(RecentProjects::without(recent, name));
        MessageService::instance().warning(QStringLiteral("Projekt laden"),
                                           searchName + QStringLiteral(" nicht gefunden!"));
    }
    refreshRecentProjectItems();
    showOpenProjectCount();
    return this;
}

void MYSHELLWINDOW::openProjectWindow(const tessarin::base::ProjectRecord& project,
                                      const tessarin::base::ProjectWindowRequest& request) {
    tessarin::tables::CHKZEICHNUNGSDB();
    if (QWidget* window = tessarin::base::makeProjectWindow(this, request)) {
        window->setWindowTitle(project.name);
        openProjectList_.add(project.name, window, project.recno);
        window->showNormal();
        // In front of the project windows open already, also when it
        // was opened while another window had the focus.
        focusProjectWindow(window);
    }
}

bool MYSHELLWINDOW::keyHeldByOpenProject(const QString& name) {
    const QString holder = openProjectList_.nameOfKey(tessarin::base::projectKey(name));
    if (holder.isEmpty()) {
        return false;
    }
    MessageService::instance().warning(
        QStringLiteral("Projekt laden"),
        QStringLiteral("Das Projekt %1 kann nicht neben dem geöffneten Projekt %2 geöffnet werden: beide "
                       "ergeben den Projektschlüssel %3!\r\nSchließen Sie zuerst das Projekt %2.")
            .arg(name, holder, tessarin::base::projectKey(name)),
        QMessageBox::Ok, QMessageBox::NoButton, this);
    return true;
}

void MYSHELLWINDOW::openRecentProject(int place) {
    const QString name = RecentProjects::read().value(place - 1);
    DATEIPROJEKTBEARBEITEN(name, QStringLiteral("TAB_INFO"), QString());
}

void MYSHELLWINDOW::focusProjectWindow(QWidget* window) {
    if (QMdiSubWindow* subWindow = tessarin::gui::mdiFrameOf(window)) {
        // In front of a window of its own that asked for it, such as the
        // project explorer.
        raise();
        activateWindow();
        MdiArea()->setActiveSubWindow(subWindow);
        // The frame hands the focus on to the window's control that had it
        // last, or to its first one.
        subWindow->setFocus();
    } else {
        window->activateWindow();
        window->setFocus();
    }
}

void MYSHELLWINDOW::showOpenProjectCount() {
    const int count = openProjectList_.count();
    if (count > 0) {
        Menu()->setItemEnabled(
            tessarin::base::MENUGETID(Menu()->menuBar(), QStringLiteral("AUTOCADANZEIGEN")), true);
    }
    StatusBar()->showMessage(QString::number(count) + QStringLiteral(" Projekt") +
                             (count > 1 ? QStringLiteral("e") : QString()) + QStringLiteral(" geöffnet"));
}

void MYSHELLWINDOW::setPROJEKTCHANGED(bool changed) {
    projektChanged_ = changed;
    if (changed) {
        forgetRecentProjectsNotInTable();
    }
}

void MYSHELLWINDOW::forgetRecentProjectsNotInTable() {
    tessarin::tables::PM_DB projects;
    // A table that cannot be read now tells nothing about which projects
    // are gone.
    if (!projects.Used()) {
        return;
    }
    const QStringList recent = RecentProjects::read();
    QStringList kept = recent;
    for (const QString& name : recent) {
        if (!name.isEmpty() &&
            !tessarin::base::seekProject(projects, tessarin::win::upperName(name.trimmed()))) {
            kept = RecentProjects::without(kept, name);
        }
    }
    if (kept != recent) {
        RecentProjects::write(kept);
        refreshRecentProjectItems();
    }
}

void MYSHELLWINDOW::refreshRecentProjectItems() {
    const QStringList recent = RecentProjects::read();
    for (int place = 1; place <= RecentProjects::Size; ++place) {
        // The items of places 1 to 5 carry the ids 2 to 6.
        QAction* item = Menu()->item(place + 1);
        if (item == nullptr) {
            continue;
        }
        const QString& name = recent.at(place - 1);
        item->setText(QStringLiteral("&%1 %2").arg(place).arg(tessarin::base::menuEntryName(name)));
        item->setStatusTip(QStringLiteral("Projekt %1 öffnen").arg(name));
        item->setVisible(!name.isEmpty());
    }
}

QWidget* MYSHELLWINDOW::projectChooser() const {
    return nProjektLaden_ == 0 ? nullptr : base::windowOfHandle(nProjektLaden_);
}

bool MYSHELLWINDOW::focusProjectChooser() {
    if (nProjektLaden_ == 0) {
        return false;
    }
    QWidget* chooser = projectChooser();
    if (chooser == nullptr) {
        // The window went without giving its slot back.
        nProjektLaden_ = 0;
        return false;
    }
    chooser->raise();
    chooser->activateWindow();
    // The keys go back to the chooser's control that had them.
    if (chooser->focusWidget() == nullptr) {
        chooser->setFocus();
    }
    return true;
}

QWidget* MYSHELLWINDOW::createWindow(const QString& className) {
    QObject* made = tessarin::gui::ClassFactory::create(className, this);
    auto* window = qobject_cast<QWidget*>(made);
    if (window == nullptr) {
        delete made;
        MessageService::instance().error(className,
                                         QStringLiteral("Das Fenster %1 ist nicht verfügbar.").arg(className),
                                         QMessageBox::Ok, QMessageBox::NoButton, this);
    }
    return window;
}

void MYSHELLWINDOW::DATEIPROJEKTEXPLORER() {
    if (focusProjectChooser()) {
        return;
    }
    if (QWidget* explorer = createWindow(QStringLiteral("PROJEKTEXPLORER"))) {
        nProjektLaden_ = reinterpret_cast<qulonglong>(explorer);
        explorer->show();
    }
}

void MYSHELLWINDOW::DATEIPROJEKTOEFFNEN() {
    if (focusProjectChooser()) {
        return;
    }
    // The dialog records itself in NPROJEKTLADEN while it runs.
    if (QWidget* dialog = createWindow(QStringLiteral("WDLGPROJEKTLADEN"))) {
        if (!QMetaObject::invokeMethod(dialog, "Show", Qt::DirectConnection, Q_ARG(int, 0))) {
            dialog->show();
        }
    }
}

void MYSHELLWINDOW::DATEIPROJEKTNEU() {
    if (QWidget* wizard = createWindow(QStringLiteral("WDTAPROJEKTNEU"))) {
        wizard->setWindowTitle(QStringLiteral("Kardune Tessarin Projekt-Assistent"));
        wizard->show();
    }
}

void MYSHELLWINDOW::ADDPROJEKT(const QString& name, QWidget* window) {
    const std::optional<tessarin::base::ProjectRecord> project =
        tessarin::base::findProject(tessarin::win::upperName(name.trimmed()));
    openProjectList_.add(name, window, project ? project->recno : 0);
}

int MYSHELLWINDOW::REMOVEPROJEKT(const QString& name) {
    const int before = openProjectList_.count();
    const int left = openProjectList_.remove(name);
    if (left != before) {
        // The count follows the closing; with none open the permanent text
        // comes back.
        if (left > 0) {
            showOpenProjectCount();
        } else {
            StatusBar()->showMessage(QString());
        }
    }
    return left;
}

bool MYSHELLWINDOW::ISOPENPROJEKT(const QString& name) const {
    // By the record of that name: a window may still show a name that its
    // project gave up, and another project took.
    if (const std::optional<tessarin::base::ProjectRecord> project =
            tessarin::base::findProject(tessarin::win::upperName(name.trimmed()))) {
        return openProjectList_.windowOfRecord(project->recno) != nullptr;
    }
    return openProjectList_.isOpen(name);
}

void MYSHELLWINDOW::REGISTERPROJECT(QWidget* projectWindow) {
    if (projectWindow != nullptr) {
        openProjects_->Add(base::projectKey(projectWindow->windowTitle()), projectWindow);
    }
}

void MYSHELLWINDOW::UNREGISTERPROJECT(QWidget* projectWindow) {
    unregisterProjectKey(projectWindow, projectWindow != nullptr ? projectWindow->windowTitle() : QString());
}

void MYSHELLWINDOW::unregisterProjectKey(QWidget* projectWindow, const QString& name) {
    const QString key = base::projectKey(name);
    if (projectWindow != nullptr && openProjects_->Item(key) == projectWindow) {
        openProjects_->Remove(key);
    }
}

void MYSHELLWINDOW::projectWindowRenamed(QWidget* projectWindow, const QString& previousName) {
    if (projectWindow == nullptr) {
        return;
    }
    const QString name = projectWindow->windowTitle();
    const QString previousKey = base::projectKey(previousName);
    unregisterProjectKey(projectWindow, previousName);
    REGISTERPROJECT(projectWindow);
    openProjectList_.rename(projectWindow, name);
    // No other open window holds the old key, so the active project named
    // by it is this one.
    if (base::projectKey(aktivesProjekt_) == previousKey) {
        setAKTIVESPROJEKT(name);
    }
    if (activeDocumentName_ == win::upperName(previousName)) {
        setACTIVEDOCUMENTNAME(name);
    }
}

long MYSHELLWINDOW::openProjectRecord(const QString& key) const {
    return openProjectList_.recordOfKey(key);
}

void MYSHELLWINDOW::CLOSEPROJEKT() {
    if (QWidget* window = openProjectList_.windowOfKey(tessarin::base::projectKey(aktivesProjekt_))) {
        window->close();
    }
}

QObject* MYSHELLWINDOW::ACTIVEDOCUMENT() const {
    if (activeDocumentName_.isEmpty()) {
        return nullptr;
    }
    return tessarin::base::projectDocument(
        qobject_cast<QWidget*>(openProjects_->Item(base::projectKey(activeDocumentName_))));
}

void MYSHELLWINDOW::MENUCOMMAND(const QString& command) {
    tessarin::utility::debug(QVariant(command));
}

bool MYSHELLWINDOW::event(QEvent* event) {
    return DISPATCH(event);
}

bool MYSHELLWINDOW::DISPATCH(QEvent* event) {
    if (event->type() == QEvent::Timer) {
        StatusBar()->setItemText(MemoryItem, memoryText());
    }
    return tessarin::base::STANDARDSHELLWINDOW::event(event);
}

QString MYSHELLWINDOW::memoryText() const {
    // The allocator's own count, read without a system call on every tick:
    // it changes only when the program does something.
    return QStringLiteral("Speicher: ") + tessarin::gui::germanKilobytes(heapMemoryInUse());
}

} // namespace tessarin::shell
