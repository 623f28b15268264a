#pragma once
// The application object: one per process, the program's only automation
// object ("Tessarin2000.Application"; every public member and property is
// an automation member), and the owner of the start-up and the end of a run.
#include "base/application_state.h"
#include "shell/code_assignment_lookup.h"
#include "shell/tessarin_app_shell_export.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace tessarin::ipc {
class AutomationServer;
}

namespace tessarin::shell {

struct ApplicationSetup {
    QStringList arguments; // the command line without the program's name
    QString executablePath;
    QString clsid; // the class id the automation object is served under
};

class TESSARIN_APP_SHELL_EXPORT JOP2000 : public QObject, public tessarin::base::ApplicationState {
    Q_OBJECT
    Q_PROPERTY(QObject* APPLICATION READ APPLICATION)
    Q_PROPERTY(QObject* APPLICATIONWINDOW READ APPLICATIONWINDOW)
    Q_PROPERTY(QObject* COMCOMPONENT READ COMCOMPONENT)
    Q_PROPERTY(QVariant DEFAULTFILEPATH READ DEFAULTFILEPATH WRITE setDEFAULTFILEPATH)
    Q_PROPERTY(QString DEFAULTVALUEDEFINITION READ DEFAULTVALUEDEFINITION)
    Q_PROPERTY(QString FULLNAME READ FULLNAME)
    Q_PROPERTY(QString FULLNAMEDIRECTORY READ FULLNAMEDIRECTORY)
    Q_PROPERTY(bool INTERACTIVE READ INTERACTIVE WRITE setINTERACTIVE)
    Q_PROPERTY(QString NAME READ NAME)
    Q_PROPERTY(QObject* PARENT READ APPLICATION)
    Q_PROPERTY(bool REGISTRATIONEXIT READ REGISTRATIONEXIT)
    Q_PROPERTY(bool VISIBLE READ VISIBLE WRITE setVISIBLE)
    Q_PROPERTY(QString WORKINGDIRECTORY READ WORKINGDIRECTORY)
    Q_PROPERTY(bool LFLBILOPEN READ LFLBILOPEN WRITE setLFLBILOPEN)

public:
    explicit JOP2000(ApplicationSetup setup, QObject* parent = nullptr);
    ~JOP2000() override;

    // The program's application object; nullptr before it exists.
    static JOP2000* application();

    // Registers the automation server, processes the command line and starts
    // serving automation clients. When another process serves the class
    // already, this one asks it to bring its window to the front instead
    // (attachedToRunning), and says so in the developer log.
    void INIT();
    // The start-up, the event loop and the end of a normal run; answers the
    // process's exit code.
    int START();
    // Stops serving automation clients.
    void shutDownComponent();
    // Removes the automation entries that INIT wrote, for a start that
    // cannot go on: a failed start leaves nothing behind.
    void withdrawRegistration() { UNREGISTERCOMPONENT(); }
    bool attachedToRunning() const { return attachedToRunning_; }
    // Whether the running program, once attached to, brought its window to
    // the front.
    bool runningRaised() const { return runningRaised_; }

    QObject* APPLICATION() { return this; }
    QObject* APPLICATIONWINDOW() const { return mainWindow_; }
    QObject* COMCOMPONENT() const;
    QVariant DEFAULTFILEPATH();
    void setDEFAULTFILEPATH(const QVariant& path);
    QString DEFAULTVALUEDEFINITION() const { return QStringLiteral("NAME"); }
    QString FULLNAME() const { return setup_.executablePath; }
    QString FULLNAMEDIRECTORY() const;
    bool INTERACTIVE() const;
    void setINTERACTIVE(bool interactive);
    QString NAME() const { return QStringLiteral("Tessarin2000-ActiveXServer"); }
    bool REGISTRATIONEXIT() const { return registrationExit_; }
    bool VISIBLE() const { return visible_; }
    void setVISIBLE(bool visible);
    QString WORKINGDIRECTORY() const { return FULLNAMEDIRECTORY(); }
    bool LFLBILOPEN() const override { return balanceWindowOpen_; }
    void setLFLBILOPEN(bool open) override { balanceWindowOpen_ = open; }

    // Asks the product family's outside automation server to quit and ends
    // the run, without the main window's closing: no question, nothing
    // stored, the CAD-side modules and the CAD program left as they are.
    Q_INVOKABLE QObject* QUIT();
    // Brings the main window to the front, restored when minimised: what a
    // second start asks of the running program.
    Q_INVOKABLE void Raise();

    Q_INVOKABLE QString GETSYSTEMINFO(const QString& key);
    Q_INVOKABLE void SHOWGESETZ(const QString& name);
    Q_INVOKABLE void SHOWMESSAGE(const QVariant& type = QVariant(), const QVariant& message = QVariant());
    Q_INVOKABLE int COPY(const QVariant& text = QVariant());
    Q_INVOKABLE QString OPENARCINFODB();
    Q_INVOKABLE QString CLOSEARCINFODB();
    Q_INVOKABLE QString CODEARCINFOTOJOP(const QString& code);
    Q_INVOKABLE QString OPENSTADTBAUDB();
    Q_INVOKABLE QString CLOSESTADTBAUDB();
    Q_INVOKABLE QString CODESTADTBAUTOJOP(const QString& code);

    // The start-up hands over the main window it made, and tells when it
    // has shown it.
    void setMainWindow(QMainWindow* window) { mainWindow_ = window; }
    void mainWindowShown() { visible_ = true; }

protected:
    void PROCESSCOMMANDLINE();
    void REGISTERCOMPONENT();
    void UNREGISTERCOMPONENT();

private:
    void attachToRunningInstance();
    QString activeProject() const;

    ApplicationSetup setup_;
    tessarin::ipc::AutomationServer* component_ = nullptr;
    bool visible_ = false;
    QString defaultFilePath_;
    bool registrationExit_ = false;
    bool attachedToRunning_ = false;
    bool runningRaised_ = false;
    QPointer<QMainWindow> mainWindow_;
    CodeAssignmentLookup landUseCodes_;
    CodeAssignmentLookup urbanPlanningCodes_;
    bool balanceWindowOpen_ = false;
};

} // namespace tessarin::shell
