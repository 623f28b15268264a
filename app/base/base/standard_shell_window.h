#pragma once
// The MDI shell window that the main window derives from: the main menu with
// its flat tool bar, the status bar with its clock, the window list of the
// "Fenster" menu, file drag and drop, and the commands that close the shell,
// arrange its child windows and open dBASE tables in the table viewer.
#include "base/shell_menu.h"
#include "base/shell_status_bar.h"
#include "base/tessarin_app_base_export.h"

#include <QBasicTimer>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPrinter>
#include <QStringList>

#include <memory>

namespace tessarin::base {

class STDDATAWINDOW;

class TESSARIN_APP_BASE_EXPORT STANDARDSHELLWINDOW : public QMainWindow {
    Q_OBJECT
public:
    // `owner` is the application object, asked to quit when the shell closes.
    Q_INVOKABLE explicit STANDARDSHELLWINDOW(QObject* owner = nullptr);
    ~STANDARDSHELLWINDOW() override;

    QObject* Owner() const { return owner_; }
    QMdiArea* MdiArea() const { return mdiArea_; }
    ShellStatusBar* StatusBar() const { return statusBar_; }
    ShellMenu* Menu() const { return menu_; }
    // The viewers this shell opened, in opening order.
    QList<STDDATAWINDOW*> Viewers() const;

    // Asked before the shell closes; false keeps it open.
    Q_INVOKABLE virtual bool QUERYCLOSE() { return true; }

    // Closes the child windows, the last opened first, each through its own
    // closing (its QUERYCLOSE); false as soon as one stays open, and then
    // the windows opened before it stay open as well.
    bool CloseChildWindows();

    Q_INVOKABLE void ENDWINDOW();
    Q_INVOKABLE void FILEEXIT();
    // Opens each existing file of the list, in order, as DOOPENFILE does.
    void DROP(const QStringList& files);
    // A ".DBF" file opens in a viewer; anything else is refused with a box.
    Q_INVOKABLE STDDATAWINDOW* DOOPENFILE(const QString& fileName, bool readOnly = false);
    // A viewer over the table in form view, shown; nullptr (after a box)
    // when the table cannot be opened.
    Q_INVOKABLE STDDATAWINDOW* NEWDATAWINDOW(const QString& fileName, bool readOnly);
    Q_INVOKABLE void REMOVECHILD(QObject* window);

    Q_INVOKABLE void WINDOWCASCADE();
    Q_INVOKABLE void WINDOWTILE();
    Q_INVOKABLE void WINDOWICON();
    Q_INVOKABLE void CLOSEALL();
    Q_INVOKABLE void FILEOPEN();
    Q_INVOKABLE void FILEPRINTERSETUP();
    Q_INVOKABLE void HELPABOUTDIALOG();
    Q_INVOKABLE void SENDMAIL();
    // The desktop's file manager on the program folder.
    Q_INVOKABLE void DATEIMANAGER();
    Q_INVOKABLE void EXPLORER();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void listChildWindows();
    void openFolderWithDesktop(const QString& caption);

    QPointer<QObject> owner_;
    QMdiArea* mdiArea_;
    ShellStatusBar* statusBar_;
    ShellMenu* menu_;
    QList<QPointer<STDDATAWINDOW>> viewers_;
    QBasicTimer clock_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace tessarin::base
