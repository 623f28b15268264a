#pragma once
// What the windows of the features see of the program's main window: the
// MDI area they open in, its status bar and menu, the link to the CAD
// program, and the register of open projects and of the project chooser.
// The shell's main window implements it, so that no feature depends on the
// shell that creates it.
#include "base/tessarin_app_base_export.h"

#include <QString>

class QMdiArea;
class QObject;
class QWidget;

namespace tessarin::base {
class ShellCadLink;
}

namespace tessarin::base {

class TESSARIN_APP_BASE_EXPORT MainWindow {
public:
    virtual ~MainWindow();

    // The main window that `window` is; nullptr for any other object.
    static MainWindow* of(QObject* window);

    // The window itself, as the owner of boxes and dialogs.
    virtual QWidget* widget() = 0;
    virtual QMdiArea* MdiArea() const = 0;
    virtual void showStatusText(const QString& text) = 0;
    // Enables or greys the menu item of that command.
    virtual void setMenuCommandEnabled(const QString& command, bool enabled) = 0;
    virtual base::ShellCadLink& CadLink() const = 0;

    // Opens the project (or focuses its open window) with the page `tab`
    // selected and `file` opened on it.
    virtual QWidget* DATEIPROJEKTBEARBEITEN(const QString& name, const QString& tab = QString(),
                                            const QString& file = QString()) = 0;
    virtual void REGISTERPROJECT(QWidget* projectWindow) = 0;
    virtual void UNREGISTERPROJECT(QWidget* projectWindow) = 0;
    // Forgets the open project of that name; answers how many stay open.
    virtual int REMOVEPROJEKT(const QString& name) = 0;
    virtual bool ISOPENPROJEKT(const QString& name) const = 0;
    // The open project window `projectWindow` shows its project's new name
    // (its caption) instead of `previousName`: the list of open projects, the
    // collection through which the CAD side reaches it and the active
    // project follow, so that the old name and its key are free for another
    // project.
    virtual void projectWindowRenamed(QWidget* projectWindow, const QString& previousName) = 0;
    // The project table's record of the open project window that holds the
    // project key `key`; 0 when no open window holds it.
    virtual long openProjectRecord(const QString& key) const = 0;

    virtual QString AKTIVESPROJEKT() const = 0;
    virtual void setAKTIVESPROJEKT(const QString& name) = 0;
    virtual QString ACTIVEDOCUMENTNAME() const = 0;
    virtual void setACTIVEDOCUMENTNAME(const QString& name) = 0;
    // Whether the project table changed since the explorer last read it.
    virtual bool PROJEKTCHANGED() const = 0;
    virtual void setPROJEKTCHANGED(bool changed) = 0;

    // The handle of the open project chooser (explorer or load dialog), 0
    // for none, and the living window it names.
    virtual qulonglong NPROJEKTLADEN() const = 0;
    virtual void setNPROJEKTLADEN(qulonglong handle) = 0;
    virtual QWidget* projectChooser() const = 0;

protected:
    MainWindow() = default;
    MainWindow(const MainWindow&) = default;
    MainWindow& operator=(const MainWindow&) = default;
};

// The living window a handle such as NPROJEKTLADEN names, or nullptr: a
// handle names a window only while it exists, so it is looked up among the
// living ones instead of trusted as a number.
TESSARIN_APP_BASE_EXPORT QWidget* windowOfHandle(qulonglong handle);

} // namespace tessarin::base
