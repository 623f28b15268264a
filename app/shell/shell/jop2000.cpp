/*
 * Implements the program's single application object. The constructor records it in a file-local
 * pointer. INIT writes the automation registration, handles the registration switches and serves
 * the class; when another process already holds the class's bus name, INIT hands over to that
 * process instead. START runs the start sequence through ProgramStartSteps. The automation members
 * log each request and pass it to helpers. Two CodeAssignmentLookup objects answer the ArcInfo and
 * Stadtbau code requests. The main window arrives through setMainWindow as a QPointer, and every
 * member that uses it checks for null first.
 */
#include "shell/jop2000.h"

#include "base/common_helpers.h"
#include "base/law_texts.h"
#include "base/main_window.h"
#include "base/shell_log.h"
#include "catalogue/db_nutz_zu_ord.h"
#include "catalogue/db_stadtbau.h"
#include "gui/message_service.h"
#include "ipc/automation_client.h"
#include "ipc/automation_server.h"
#include "ipc/bus_names.h"
#include "ipc/registry_classes_root.h"
#include "shell/automation_message.h"
#include "shell/automation_registration.h"
#include "shell/command_line_switches.h"
#include "shell/program_start_steps.h"
#include "shell/start_sequence.h"
#include "shell/system_info.h"
#include "win/quit_request.h"
#include "win/upper_name.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

namespace tessarin::shell {

namespace {

// Cleared by the destructor only while it still points to that object, so destroying an older
// object does not clear a newer one.
JOP2000* theApplication = nullptr;

// Keys, law names and message types are passed on trimmed and in upperName form.
QString normalised(const QString& text) {
    return win::upperName(text.trimmed());
}

// The outside automation server is asked to quit; one that does not answer
// within this many milliseconds does not hold up the end.
constexpr int outsideQuitTimeoutMs = 10000;

void logRequest(const QString& text) {
    tessarin::base::LOGGING(QStringLiteral("ActiveX-Anfrage: ") + text);
}

} // namespace

// Each lookup gets a factory for its table and the name passed with it.
JOP2000::JOP2000(ApplicationSetup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)),
      landUseCodes_([] { return std::make_unique<tessarin::catalogue::dbNutzZuOrd>(); },
                    QStringLiteral("NUTZUNG")),
      urbanPlanningCodes_([] { return std::make_unique<tessarin::catalogue::dbStadtbau>(); },
                          QStringLiteral("SB_CODE")) {
    theApplication = this;
}

JOP2000::~JOP2000() {
    if (theApplication == this)
        theApplication = nullptr;
}

JOP2000* JOP2000::application() {
    return theApplication;
}

// Registration is written on every start before the switches are handled, so an unregister switch
// removes what was just written. With a registration exit the server object exists but serves
// nothing, and balanceWindowOpen_ is left as it was.
void JOP2000::INIT() {
    REGISTERCOMPONENT();
    PROCESSCOMMANDLINE();
    component_ = new tessarin::ipc::AutomationServer(this, QStringLiteral("Tessarin2000"), this);
    if (registrationExit_)
        return;
    // A failed registerClass with no other holder of the bus name is not an error: the start goes
    // on without attaching.
    if (!component_->registerClass(setup_.clsid)) {
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        if (bus && bus->isServiceRegistered(tessarin::ipc::automationBusName(setup_.clsid)))
            attachToRunningInstance();
    }
    balanceWindowOpen_ = false;
}

void JOP2000::attachToRunningInstance() {
    // One running program serves every client: a second start hands over to
    // it and ends, so two programs never work on the same tables at once.
    attachedToRunning_ = true;
    // The running object is addressed under the class path plus "/0" and is given 10000 ms to
    // answer.
    tessarin::ipc::AutomationObject running(tessarin::ipc::automationBusName(setup_.clsid),
                                            tessarin::ipc::automationClassPath(setup_.clsid) +
                                                QStringLiteral("/0"));
    running.setTimeout(10000);
    const tessarin::ipc::AutomationResult raised = running.invoke(QStringLiteral("Raise"));
    // True only when Raise answered without error. The log line says which case happened.
    runningRaised_ = raised.ok();
    if (runningRaised_)
        qCWarning(tessarin::base::lcShell).noquote() << "Das Programm läuft bereits; sein Hauptfenster wurde "
                                                        "nach vorn geholt, und dieser Start endet.";
    else
        qCWarning(tessarin::base::lcShell).noquote()
            << QStringLiteral(
                   "Das Programm läuft bereits, holte aber sein Hauptfenster nicht nach vorn (%1); "
                   "dieser Start endet.")
                   .arg(raised.error.description());
}

void JOP2000::Raise() {
    if (!mainWindow_)
        return;
    // Only the minimised bit is cleared, so a maximised window stays maximised.
    mainWindow_->setWindowState((mainWindow_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void JOP2000::shutDownComponent() {
    if (component_)
        component_->revokeClass();
}

void JOP2000::REGISTERCOMPONENT() {
    tessarin::win::RegistryStore store;
    // A failed registration shows a message but does not end the start.
    if (!AutomationRegistration(setup_.executablePath, setup_.clsid).write(store))
        tessarin::gui::MessageService::instance().information(
            QString(), QStringLiteral("ActiveX Server Registration Error Encountered"));
}

void JOP2000::UNREGISTERCOMPONENT() {
    tessarin::win::RegistryStore store;
    AutomationRegistration(setup_.executablePath, setup_.clsid).remove(store);
}

void JOP2000::PROCESSCOMMANDLINE() {
    const SwitchOutcome outcome = parseRegistrationSwitches(setup_.arguments);
    // Switches are handled in the order found. Register and RegServer write the entries; every
    // other switch removes them.
    for (const RegistrationSwitch found : outcome.found) {
        if (found == RegistrationSwitch::Register || found == RegistrationSwitch::RegServer)
            REGISTERCOMPONENT();
        else
            UNREGISTERCOMPONENT();
    }
    // Without switches this is a normal start. Any switch ends the run after handling, even when
    // there is no message to show.
    if (outcome.found.isEmpty())
        return;
    if (!outcome.message.isEmpty())
        tessarin::gui::MessageService::instance().information(
            QStringLiteral("Command Line Switch Processing"), outcome.message);
    registrationExit_ = true;
}

int JOP2000::START() {
    ProgramStartSteps steps(*this);
    return StartSequence(steps).run();
}

QObject* JOP2000::COMCOMPONENT() const {
    return component_;
}

QVariant JOP2000::DEFAULTFILEPATH() {
    // Filled on first read with the executable's folder; after that it keeps its value until set
    // again.
    if (defaultFilePath_.isEmpty())
        defaultFilePath_ = FULLNAMEDIRECTORY();
    return defaultFilePath_;
}

void JOP2000::setDEFAULTFILEPATH(const QVariant& path) {
    // A non-string value, e.g. an int, is ignored. Trailing spaces are stripped and a '/' is added
    // when missing, so "C:/Daten  " becomes "C:/Daten/".
    if (path.metaType() != QMetaType::fromType<QString>())
        return;
    QString stored = path.toString();
    while (stored.endsWith(QLatin1Char(' ')))
        stored.chop(1);
    if (!stored.endsWith(QLatin1Char('/')))
        stored += QLatin1Char('/');
    defaultFilePath_ = stored;
}

QString JOP2000::FULLNAMEDIRECTORY() const {
    // Keeps everything up to and including the last '/', e.g. "/opt/t/bin/app" gives
    // "/opt/t/bin/". A path without '/' gives an empty string.
    return setup_.executablePath.left(setup_.executablePath.lastIndexOf(QLatin1Char('/')) + 1);
}

bool JOP2000::INTERACTIVE() const {
    // Without a server object the program counts as interactive.
    return component_ ? component_->isInteractive() : true;
}

void JOP2000::setINTERACTIVE(bool interactive) {
    if (component_)
        component_->setInteractive(interactive);
}

void JOP2000::setVISIBLE(bool visible) {
    // VISIBLE becomes true only when a main window exists; interactivity follows the visibility
    // set.
    bool taken = visible;
    if (!mainWindow_) {
        taken = false;
    } else {
        mainWindow_->setVisible(visible);
        setINTERACTIVE(visible);
    }
    visible_ = taken;
}

QObject* JOP2000::QUIT() {
    tessarin::ipc::RegistryClassesRoot registry;
    tessarin::ipc::AutomationClient client(registry);
    // The outside server is looked up by its class name. When none is active, only this run ends.
    // The answer to QUIT is ignored; the timeout only bounds the wait.
    tessarin::ipc::AutomationObject outside = client.GetActiveObject(QStringLiteral("VKFSServ.Application"));
    if (!outside.isNull()) {
        outside.setTimeout(outsideQuitTimeoutMs);
        outside.invoke(QStringLiteral("QUIT"));
    }
    // The run ends without the main window's closing: nothing is asked or
    // stored, the CAD program is left as it is. The automation component is
    // shut down at the end of the run, after this call has been answered.
    tessarin::win::QuitRequest::request();
    return this;
}

QString JOP2000::activeProject() const {
    // Works on the pointer's current value, which is null once the window is gone; the answer is
    // then an empty project name.
    const tessarin::base::MainWindow* shell = tessarin::base::MainWindow::of(mainWindow_.data());
    return shell != nullptr ? shell->AKTIVESPROJEKT() : QString();
}

QString JOP2000::GETSYSTEMINFO(const QString& key) {
    const QString normalisedKey = normalised(key);
    const QString answer = systemInfo(normalisedKey, activeProject());
    logRequest(QStringLiteral("GetSystemInfo ") + normalisedKey);
    return answer;
}

void JOP2000::SHOWGESETZ(const QString& name) {
    const QString normalisedName = normalised(name);
    logRequest(QStringLiteral("ShowGesetz ") + normalisedName);
    tessarin::base::SHOWGESETZE(normalisedName);
}

void JOP2000::SHOWMESSAGE(const QVariant& type, const QVariant& message) {
    const QString typeText = type.toString();
    const QString messageText = message.toString();
    logRequest(QStringLiteral("ShowMessage ") + typeText + QLatin1Char(' ') + messageText);
    // The log shows the type as given, while the message service gets it normalised; the message
    // text is passed unchanged.
    showAutomationMessage(normalised(typeText), messageText);
}

int JOP2000::COPY(const QVariant& text) {
    const QString copied = text.toString();
    logRequest(QStringLiteral("Copy (Clipboard)") + copied);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Each '|' becomes a line break, so "a|b" is put on the clipboard as "a\r\nb". The answer is
    // always 1.
    clipboard->setText(QString(copied).replace(QLatin1Char('|'), QStringLiteral("\r\n")));
    return 1;
}

QString JOP2000::OPENARCINFODB() {
    logRequest(QStringLiteral("OpenArcInfoDB()"));
    // The open, close and code members answer the lookup's string unchanged.
    return landUseCodes_.open();
}

QString JOP2000::CLOSEARCINFODB() {
    logRequest(QStringLiteral("CloseArcInfoDB()"));
    return landUseCodes_.close();
}

QString JOP2000::CODEARCINFOTOJOP(const QString& code) {
    logRequest(QStringLiteral("CodeArcInfoToJop ") + code);
    return landUseCodes_.designationCode(code);
}

QString JOP2000::OPENSTADTBAUDB() {
    logRequest(QStringLiteral("OpenStadtbauDB"));
    return urbanPlanningCodes_.open();
}

QString JOP2000::CLOSESTADTBAUDB() {
    logRequest(QStringLiteral("CloseStadtbauDB"));
    return urbanPlanningCodes_.close();
}

QString JOP2000::CODESTADTBAUTOJOP(const QString& code) {
    logRequest(QStringLiteral("CodeStadtbauToJop ") + code);
    return urbanPlanningCodes_.designationCode(code);
}

} // namespace tessarin::shell
