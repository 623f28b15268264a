#pragma once
// The program's main window: the MDI frame of the project windows and the
// other child windows, with the main menu, tool bar and status bar (and its
// progress bar SHELLPROGBAR), the members through which the project windows,
// the project explorer and the DDE server meet, and the exit sequence.
#include "base/catalogue_service.h"
#include "base/main_window.h"
#include "base/progress_bar_owner.h"
#include "base/project_lookup.h"
#include "base/project_window_seam.h"
#include "base/standard_shell_window.h"
#include "shell/automation_collection.h"
#include "shell/exit_sequence.h"
#include "shell/open_project_list.h"
#include "shell/tessarin_app_shell_export.h"
#include "win/upper_name.h"

#include <QPointer>
#include <QProgressBar>

#include <functional>
#include <memory>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT MYSHELLWINDOW : public tessarin::base::STANDARDSHELLWINDOW,
                                                public tessarin::base::CatalogueServiceOwner,
                                                public tessarin::base::ProgressBarOwner,
                                                public tessarin::base::MainWindow {
    Q_OBJECT
    Q_PROPERTY(qulonglong NPROJEKTLADEN READ NPROJEKTLADEN WRITE setNPROJEKTLADEN)
    Q_PROPERTY(QObject* ODDESERVER READ ODDESERVER WRITE setODDESERVER)
    Q_PROPERTY(QObject* ODDECLIENT READ ODDECLIENT WRITE setODDECLIENT)
    Q_PROPERTY(QString AKTIVESPROJEKT READ AKTIVESPROJEKT WRITE setAKTIVESPROJEKT)
    Q_PROPERTY(QProgressBar* SHELLPROGBAR READ SHELLPROGBAR WRITE setSHELLPROGBAR)
    Q_PROPERTY(bool PROJEKTCHANGED READ PROJEKTCHANGED WRITE setPROJEKTCHANGED)
    Q_PROPERTY(QObject* OPENPROJECTS READ OPENPROJECTS)
    Q_PROPERTY(QString ACTIVEDOCUMENTNAME READ ACTIVEDOCUMENTNAME WRITE setACTIVEDOCUMENTNAME)

public:
    // The status-bar item that shows the program's memory use.
    static inline const QString MemoryItem = QStringLiteral("MEMO20");

    Q_INVOKABLE explicit MYSHELLWINDOW(QObject* owner = nullptr);
    ~MYSHELLWINDOW() override;

    qulonglong NPROJEKTLADEN() const override { return nProjektLaden_; }
    void setNPROJEKTLADEN(qulonglong handle) override { nProjektLaden_ = handle; }
    QObject* ODDESERVER() const { return ddeServer_; }
    // Takes only the application DDE server (VKRX_DDESERVER).
    void setODDESERVER(QObject* server);
    // ODDESERVER as the windows that change the catalogue see it.
    tessarin::base::CatalogueService* catalogueService() const override;
    QObject* ODDECLIENT() const { return ddeClient_; }
    // Takes only a DDE client object.
    void setODDECLIENT(QObject* client);
    QString AKTIVESPROJEKT() const override { return aktivesProjekt_; }
    // Kept with umlauts spelled out and blanks as "_".
    void setAKTIVESPROJEKT(const QString& name) override;
    QProgressBar* SHELLPROGBAR() const { return progressBar_; }
    QProgressBar* progressBar() const override { return progressBar_; }
    void setSHELLPROGBAR(QProgressBar* bar);
    bool PROJEKTCHANGED() const override { return projektChanged_; }
    // A change also takes the projects the table no longer holds out of the
    // list of recent projects.
    void setPROJEKTCHANGED(bool changed) override;
    AutomationCollection* OPENPROJECTS() const { return openProjects_; }
    QString ACTIVEDOCUMENTNAME() const override { return activeDocumentName_; }
    void setACTIVEDOCUMENTNAME(const QString& name) override { activeDocumentName_ = win::upperName(name); }

    // Lets the exit run without its confirmation (the reorganisation ends
    // the program this way).
    void setEndeOhneFrage(bool endWithoutAsking) { endeOhneFrage_ = endWithoutAsking; }
    bool EndeOhneFrage() const { return endeOhneFrage_; }
    // The link to the CAD program; a stand-in until the CAD link is built.
    void setCadLink(std::unique_ptr<tessarin::base::ShellCadLink> link);
    tessarin::base::ShellCadLink& CadLink() const override { return *cadLink_; }
    // What the exit runs last to release the program's globals.
    void setReleaseGlobals(std::function<void()> release) { releaseGlobals_ = std::move(release); }

    // The exit sequence; false keeps the window open.
    Q_INVOKABLE bool QUERYCLOSE() override;
    Q_INVOKABLE void AUSIS();
    Q_INVOKABLE void AUTOCADANZEIGEN();
    Q_INVOKABLE void EXTRASVOREINSTELLUNGEN();
    Q_INVOKABLE void EXTRASVERZEICHNISSE();
    Q_INVOKABLE void CHKSYSTEMPATHS();
    Q_INVOKABLE void ANWENDUNGEN_SICAD();
    Q_INVOKABLE void ANWENDUNGEN_EDBS();
    // The law texts of SYS and the DDE description of HLP.
    Q_INVOKABLE void GESETZEBAUGB();
    Q_INVOKABLE void GESETZEBAUGBMASSNAHMENG();
    Q_INVOKABLE void GESETZEBAUNVO();
    Q_INVOKABLE void GESETZEBNATSCHG();
    Q_INVOKABLE void VKRXDDEHLP();
    // The help menu's about window and memory figures, owned by this window.
    Q_INVOKABLE void ORLO_INFO();
    Q_INVOKABLE void SHOWMEMORY();
    // Opens a new designation editor on the current profile's catalogue.
    Q_INVOKABLE void EXTRASOBJEKTVERWALTUNG();
    // Opens the master catalogue's list window.
    Q_INVOKABLE void EXTRASFESTSETZUNGEN();
    // Opens the area-balance schema editor, unless a balance window is open.
    Q_INVOKABLE void EXTRASFLBIL();
    // Deletes the index files of the program folder, leaves "REORG.TXT" for
    // the next start and ends the program.
    Q_INVOKABLE void EXTRASREORGANISATION();
    // Opens a further object profile window among the child windows.
    Q_INVOKABLE void OBJEKTPROFILE();

    // Opening projects: every road to a project ends here. Moves the name to
    // the front of the recent list, focuses the project's window when it is
    // open, opens it otherwise; "tab" and "file" select a page and a file of
    // a newly opened window.
    Q_INVOKABLE QWidget* DATEIPROJEKTBEARBEITEN(const QString& name, const QString& tab = QString(),
                                                const QString& file = QString()) override;
    // The recent-project items: the project at that place of the list.
    Q_INVOKABLE void OPENPROJECT1() { openRecentProject(1); }
    Q_INVOKABLE void OPENPROJECT2() { openRecentProject(2); }
    Q_INVOKABLE void OPENPROJECT3() { openRecentProject(3); }
    Q_INVOKABLE void OPENPROJECT4() { openRecentProject(4); }
    Q_INVOKABLE void OPENPROJECT5() { openRecentProject(5); }
    // The project explorer, and the dialog that loads a project: while one
    // of them is open (NPROJEKTLADEN), both commands give it the focus.
    Q_INVOKABLE void DATEIPROJEKTEXPLORER();
    Q_INVOKABLE void DATEIPROJEKTOEFFNEN();
    // Opens the new-project wizard.
    Q_INVOKABLE void DATEIPROJEKTNEU();
    // The living window whose handle NPROJEKTLADEN holds, nullptr for none.
    QWidget* projectChooser() const override;
    // The main window as the features see it.
    QWidget* widget() override { return this; }
    QMdiArea* MdiArea() const override { return tessarin::base::STANDARDSHELLWINDOW::MdiArea(); }
    void showStatusText(const QString& text) override;
    void setMenuCommandEnabled(const QString& command, bool enabled) override;
    Q_INVOKABLE void ADDPROJEKT(const QString& name, QWidget* window);
    Q_INVOKABLE int REMOVEPROJEKT(const QString& name) override;
    Q_INVOKABLE bool ISOPENPROJEKT(const QString& name) const override;
    Q_INVOKABLE void REGISTERPROJECT(QWidget* projectWindow) override;
    // Removes the window's entry only: another window may hold the key now.
    Q_INVOKABLE void UNREGISTERPROJECT(QWidget* projectWindow) override;
    void projectWindowRenamed(QWidget* projectWindow, const QString& previousName) override;
    long openProjectRecord(const QString& key) const override;
    Q_INVOKABLE void CLOSEPROJEKT();
    // The active project window, nullptr when there is none.
    Q_INVOKABLE QObject* ACTIVEDOCUMENT() const;
    // The recent-project items of the "&Datei" menu show the list as it is.
    void refreshRecentProjectItems();
    void forgetRecentProjectsNotInTable();
    // A command that reaches neither a method nor a window class.
    Q_INVOKABLE void MENUCOMMAND(const QString& command);
    // Every event of the window passes here; timer events also refresh the
    // memory figure in the status bar.
    bool DISPATCH(QEvent* event);

protected:
    bool event(QEvent* event) override;

private:
    void showSettingsDialog(int showState);
    void openRecentProject(int place);
    // A new window for the project, listed as open and in front.
    void openProjectWindow(const tessarin::base::ProjectRecord& project,
                           const tessarin::base::ProjectWindowRequest& request);
    // Whether an open project other than `name` holds its project key; a
    // box then names the open one.
    bool keyHeldByOpenProject(const QString& name);
    // Takes the window out of OPENPROJECTS where it is kept under the key of
    // `name`.
    void unregisterProjectKey(QWidget* projectWindow, const QString& name);
    // Brings a child window of the area to the front, with the keyboard.
    void focusProjectWindow(QWidget* window);
    // Focuses the open explorer or project dialog; false when none is open.
    bool focusProjectChooser();
    // Closes the open project explorer or project-choice dialog; false when
    // it stays open.
    bool closeProjectChooser();
    QWidget* createWindow(const QString& className);
    void showOpenProjectCount();
    QString memoryText() const;

    qulonglong nProjektLaden_ = 0;
    QPointer<QObject> ddeServer_;
    QPointer<QObject> ddeClient_;
    QString aktivesProjekt_;
    OpenProjectList openProjectList_;
    bool endeOhneFrage_ = false;
    QPointer<QProgressBar> progressBar_;
    bool projektChanged_ = false;
    AutomationCollection* openProjects_;
    QString activeDocumentName_;
    QPointer<QWidget> profileWindow_;
    std::unique_ptr<tessarin::base::ShellCadLink> cadLink_;
    std::function<void()> releaseGlobals_;
    bool closing_ = false;
    bool ended_ = false;
};

} // namespace tessarin::shell
