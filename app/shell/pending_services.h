#pragma once
// Stand-ins for services that other parts of the program deliver and that
// the start-up already calls. Each is a stub, named as one, and goes as soon
// as the real service is there; nothing else may grow on them.
#include <QMainWindow>
#include <QString>

namespace pending {

// Stub of the installation: makes sure the program folder exists.
bool stubEnsureInstallation();
// Stub of the globals at start: publishes the program folder, makes it the
// current folder and opens the log when "Kardune.INI" [System] "Logging" is 1.
void stubInitGlobals();
// Stub of the release of what stubInitGlobals made: writes "Ende..." and
// closes the log.
void stubReleaseGlobals();
// Stub of the log line function: one stamped line when the log is open.
void stubLogging(const QString& text);
// Stubs of the start-up checks of the catalogue update and the
// reorganisation, and of the memory check: they check nothing yet.
void stubCheckCatalogueUpdate();
void stubCheckReorganisation();
void stubMemoryCheck();
// Stub of the CAD program's version in the status bar: "?" (no CAD program
// is asked yet).
QString stubMapVersion();
// Stub of the law texts: refuses a name that is not a plain file name and
// otherwise tells that the law texts are not installed.
void stubShowLawText(const QString& name);
// Stub of the application DDE server "VKRX": registers the service and its
// topics, answers nothing yet.
QObject* stubCreateVkrxDdeServer(QObject* owner);

// Stub of the main window until the real one is there: a main window with
// the "&Datei" menu (quit, show CAD program), the project members the
// start-up sets, and the orderly close that ends with the release of the
// globals.
class StubShellWindow : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(QString AKTIVESPROJEKT MEMBER AKTIVESPROJEKT)
    Q_PROPERTY(QObject* ODDESERVER MEMBER ODDESERVER)

public:
    explicit StubShellWindow(QObject* owner);

    QString AKTIVESPROJEKT;
    QObject* ODDESERVER = nullptr;

    Q_INVOKABLE void AUSIS();
    Q_INVOKABLE void AUTOCADANZEIGEN() {}
    // Stub of the project explorer: opens nothing yet.
    Q_INVOKABLE void DATEIPROJEKTEXPLORER() {}
    // The stub asks nothing and saves nothing: it releases the globals.
    Q_INVOKABLE bool QUERYCLOSE();
    // Closes through QUERYCLOSE without the confirmation question.
    void closeWithoutQuestion();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closed_ = false;
};

} // namespace pending

namespace pending {
// Stub of the project key: upper-cased, umlauts and sharp s spelled with two
// letters, blanks as "_".
QString stubProjectKey(const QString& name);
} // namespace pending
