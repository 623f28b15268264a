/*
 * Runs the shell's MDI main window, with a QMdiArea in the middle, a ShellStatusBar whose clock a
 * one-second timer advances, and the bars of a ShellMenu. A file comes from the open dialog or a
 * drop and passes through DROP, DOOPENFILE and NEWDATAWINDOW; each viewer that opens is kept in
 * viewers_ until REMOVECHILD drops it. Closing asks QUERYCLOSE first and then queues QUIT on the
 * owner. The Window menu is refilled with the child windows each time it opens.
 */
#include "base/standard_shell_window.h"

#include "base/help_about.h"
#include "base/mail_dlg.h"
#include "base/menu_entry_name.h"
#include "base/shell_icons.h"
#include "base/std_data_window.h"
#include "fennick/program_folder.h"
#include "gui/menu_bar_keys.h"
#include "gui/message_service.h"
#include "gui/window_placement.h"
#include "harrowin/db_general_db_server.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrintDialog>
#include <QTimerEvent>
#include <QUrl>

using tessarin::gui::MessageService;
using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::base {

namespace {

// Tags the entries added by listChildWindows, so the next opening removes exactly those and keeps
// the defined items.
constexpr const char* kWindowListProperty = "tessarinWindowList";

} // namespace

// The window is top-level with no parent widget; owner is only the object asked to QUIT.
STANDARDSHELLWINDOW::STANDARDSHELLWINDOW(QObject* owner)
    : QMainWindow(nullptr), owner_(owner), mdiArea_(new QMdiArea(this)),
      statusBar_(new ShellStatusBar(this)) {
    setObjectName(QStringLiteral("STANDARDSHELLWINDOW"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    setStatusBar(statusBar_);

    // Deleted records stay hidden from every data server of the run.
    dbGeneralDBServer::SetDeletedHidden(true);
    setAcceptDrops(true);
    statusBar_->showClock(true);
    // Ticks once a second, and timerEvent tells it apart by its id. showClock has already set the
    // first text.
    clock_.start(1000, this);

    menu_ = new ShellMenu(emptyShellMenuDefinition(), this);
    // setMenuBar and addToolBar give the bars a parent, so ShellMenu's destructor leaves them
    // alone.
    setMenuBar(menu_->menuBar());
    tessarin::gui::MenuBarKeys::attach(menu_->menuBar());
    addToolBar(Qt::TopToolBarArea, menu_->toolBar());
    // When the definition has no Window menu, no child list is offered.
    if (QMenu* windows = menu_->windowMenu()) {
        connect(windows, &QMenu::aboutToShow, this, &STANDARDSHELLWINDOW::listChildWindows);
    }

    setWindowIcon(shellIcon(QStringLiteral("AAAAPPICO")));
    setWindowTitle(QStringLiteral("Standard MDI Application"));
}

STANDARDSHELLWINDOW::~STANDARDSHELLWINDOW() {
    // The children go while the viewer list they leave still exists.
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        delete child;
    }
}

// A viewer deleted without REMOVECHILD is left out rather than returned as null.
QList<STDDATAWINDOW*> STANDARDSHELLWINDOW::Viewers() const {
    QList<STDDATAWINDOW*> viewers;
    for (const QPointer<STDDATAWINDOW>& viewer : viewers_) {
        if (viewer != nullptr) {
            viewers << viewer;
        }
    }
    return viewers;
}

void STANDARDSHELLWINDOW::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Windows and commands registered since the menu was built count now.
    menu_->refreshStates();
}

void STANDARDSHELLWINDOW::timerEvent(QTimerEvent* event) {
    if (event->timerId() == clock_.timerId()) {
        statusBar_->updateClock();
        return;
    }
    QMainWindow::timerEvent(event);
}

void STANDARDSHELLWINDOW::closeEvent(QCloseEvent* event) {
    // A false answer keeps the shell and its children open.
    if (!QUERYCLOSE()) {
        event->ignore();
        return;
    }
    // The application ends with its shell.
    if (owner_ != nullptr && owner_->metaObject()->indexOfMethod("QUIT()") >= 0) {
        QMetaObject::invokeMethod(owner_, "QUIT", Qt::QueuedConnection);
    }
    event->accept();
}

bool STANDARDSHELLWINDOW::CloseChildWindows() {
    // The last opened first: a window opened over the others (the editor over
    // its project) is asked before they are, whichever the window system
    // activated last.
    const QList<QMdiSubWindow*> opened = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    const QList<QPointer<QMdiSubWindow>> lastFirst(opened.crbegin(), opened.crend());
    // QPointers are used because closing one child may delete another. The first refusal stops the
    // loop and leaves the older windows open.
    for (const QPointer<QMdiSubWindow>& child : lastFirst) {
        // A window may take another with it when it closes.
        if (child != nullptr && !child->close()) {
            return false;
        }
    }
    return true;
}

void STANDARDSHELLWINDOW::ENDWINDOW() {
    close();
}

void STANDARDSHELLWINDOW::FILEEXIT() {
    ENDWINDOW();
}

void STANDARDSHELLWINDOW::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is accepted here; files that are not local or do not exist are weeded out on drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void STANDARDSHELLWINDOW::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    event->acceptProposedAction();
    DROP(files);
}

void STANDARDSHELLWINDOW::DROP(const QStringList& files) {
    for (const QString& file : files) {
        // Missing files are skipped silently. Each remaining file goes through DOOPENFILE on its
        // own, so every non-DBF file raises its own message.
        if (QFileInfo::exists(file)) {
            DOOPENFILE(file);
        }
    }
}

STDDATAWINDOW* STANDARDSHELLWINDOW::DOOPENFILE(const QString& fileName, bool readOnly) {
    // Only the extension counts, in any case. "kunden.dbf" gives ".dbf", upper-cased to ".DBF",
    // and opens; "kunden.dbfx" and names of three characters or fewer get a message and nullptr.
    if (fileName.size() <= 3 || !fileName.right(4).toUpper().endsWith(QLatin1String(".DBF"))) {
        MessageService::instance().information(QStringLiteral("File Open Error"),
                                               QStringLiteral("Cannot open ") + fileName +
                                                   QStringLiteral(" - Not a DBF file"),
                                               QMessageBox::Ok, QMessageBox::NoButton, this);
        return nullptr;
    }
    return NEWDATAWINDOW(fileName, readOnly);
}

STDDATAWINDOW* STANDARDSHELLWINDOW::NEWDATAWINDOW(const QString& fileName, bool readOnly) {
    auto* viewer = new STDDATAWINDOW(this, fileName, readOnly);
    // A viewer whose table did not open is deleted before the error is shown, and the server's
    // lastError, if any, is added on its own line.
    if (viewer->Server() == nullptr || !viewer->Server()->Used()) {
        const QString reason = viewer->Server() != nullptr ? viewer->Server()->lastError() : QString();
        delete viewer;
        MessageService::instance().error(
            QStringLiteral("Datenbank anzeigen"),
            QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden.%2")
                .arg(fileName, reason.isEmpty() ? QString() : QStringLiteral("\n") + reason),
            QMessageBox::Ok, QMessageBox::NoButton, this);
        return nullptr;
    }
    viewer->VIEWFORM();
    tessarin::gui::showInArea(mdiArea_, viewer, QSize(560, 420));
    viewers_ << viewer;
    return viewer;
}

void STANDARDSHELLWINDOW::REMOVECHILD(QObject* window) {
    // Removes only the first entry for window; an unknown window leaves the list unchanged.
    for (qsizetype i = 0; i < viewers_.size(); ++i) {
        if (viewers_.at(i) == window) {
            viewers_.removeAt(i);
            return;
        }
    }
}

void STANDARDSHELLWINDOW::WINDOWCASCADE() {
    mdiArea_->cascadeSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWTILE() {
    mdiArea_->tileSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWICON() {
    // Minimised children in a row along the bottom edge, left to right.
    int x = 0;
    // Each minimised child's bottom goes to the viewport's bottom, and x grows by its width, so
    // two icons 160 pixels wide go to x 0 and x 160.
    for (QMdiSubWindow* child : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (child->isMinimized()) {
            child->move(x, mdiArea_->viewport()->height() - child->height());
            x += child->width();
        }
    }
}

void STANDARDSHELLWINDOW::CLOSEALL() {
    while (!viewers_.isEmpty()) {
        // Held in a QPointer because ENDWINDOW may delete the viewer; if the viewer removed itself
        // through REMOVECHILD, the next entry is already first.
        QPointer<STDDATAWINDOW> first = viewers_.first();
        if (first != nullptr) {
            first->ENDWINDOW();
        }
        // A viewer that stays open (its save failed and the user kept it)
        // or is already gone leaves the list here, so the loop ends.
        if (!viewers_.isEmpty() && viewers_.first() == first) {
            viewers_.removeFirst();
        }
    }
}

void STANDARDSHELLWINDOW::FILEOPEN() {
    const QString file = MessageService::instance().openFileName(
        QStringLiteral("Datenbank öffnen"), QString(),
        QStringLiteral("dBASE-Tabellen (*.dbf *.DBF);;Alle Dateien (*)"), this);
    // A cancelled dialog gives an empty name and nothing is opened.
    if (!file.isEmpty()) {
        DOOPENFILE(file, false);
    }
}

void STANDARDSHELLWINDOW::FILEPRINTERSETUP() {
    // The printer is made once and kept, so the settings chosen here carry over to later calls.
    if (printer_ == nullptr) {
        printer_ = std::make_unique<QPrinter>();
    }
    // open() shows the dialog window-modal and returns at once, and WA_DeleteOnClose frees it
    // afterwards; the two dialogs below work the same way.
    auto* dialog = new QPrintDialog(printer_.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void STANDARDSHELLWINDOW::HELPABOUTDIALOG() {
    auto* dialog = new HELPABOUT(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void STANDARDSHELLWINDOW::SENDMAIL() {
    auto* dialog = new MAILDLG(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void STANDARDSHELLWINDOW::openFolderWithDesktop(const QString& caption) {
    const QString folder = tessarin::fennick::programFolder();
    // openUrl returns false when the desktop could not open the folder, and the warning then
    // carries the command's caption.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        MessageService::instance().warning(
            caption,
            QStringLiteral("Der Ordner %1 konnte nicht mit der Dateiverwaltung "
                           "des Desktops geöffnet werden.")
                .arg(folder),
            QMessageBox::Ok, QMessageBox::NoButton, this);
    }
}

void STANDARDSHELLWINDOW::DATEIMANAGER() {
    openFolderWithDesktop(QStringLiteral("Dateimanager"));
}

void STANDARDSHELLWINDOW::EXPLORER() {
    openFolderWithDesktop(QStringLiteral("Explorer"));
}

void STANDARDSHELLWINDOW::listChildWindows() {
    QMenu* menu = menu_->windowMenu();
    // Removes the previous list; deleteLater leaves the actual freeing to the event loop.
    for (QAction* action : menu->actions()) {
        if (action->property(kWindowListProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (children.isEmpty()) {
        return;
    }
    QAction* separator = menu->addSeparator();
    separator->setProperty(kWindowListProperty, true);
    int number = 1;
    for (QMdiSubWindow* child : children) {
        // The hosted widget's title is preferred to its frame's.
        const QString title =
            menuEntryName(child->widget() != nullptr ? child->widget()->windowTitle() : child->windowTitle());
        QAction* entry =
            menu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title);
        entry->setProperty(kWindowListProperty, true);
        entry->setCheckable(true);
        entry->setChecked(child == mdiArea_->activeSubWindow());
        connect(entry, &QAction::triggered, mdiArea_,
                [area = mdiArea_, window = QPointer<QMdiSubWindow>(child)] {
                    if (window != nullptr) {
                        area->setActiveSubWindow(window);
                    }
                });
        ++number;
    }
}

} // namespace tessarin::base
