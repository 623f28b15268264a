/*
 * Implements the table viewer. The constructor opens a buffered server only when none is passed
 * in, stacks the menu and tool bar above a record view that holds a form built from the table's
 * structure, and then binds that view to the server. The four navigation commands go through move,
 * which first saves the current record. closeEvent asks the user before edits that could not be
 * saved are dropped. DESTROY, run by either closeEvent or the destructor but acting only once,
 * detaches the viewer from the shell, unlinks the view and closes a server the viewer made itself.
 */
#include "base/std_data_window.h"

#include "base/record_form.h"
#include "base/shell_icons.h"
#include "base/standard_shell_window.h"
#include "base/table_driver.h"
#include "gui/message_service.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

using tessarin::gui::MessageService;
using tessarin::harrowin::dbBufferedServer;
using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::base {

STDDATAWINDOW::STDDATAWINDOW(STANDARDSHELLWINDOW* owner, const QString& fileName, bool readOnly,
                             dbGeneralDBServer* server)
    : QWidget(nullptr), owner_(owner), fileName_(fileName) {
    setObjectName(QStringLiteral("STDDATAWINDOW"));
    // Only a server made here becomes a child of the viewer; DESTROY closes only such a server, so
    // a server passed in stays open for whoever gave it.
    if (server == nullptr) {
        server = new dbBufferedServer(fileName, true, readOnly, driverForTable(fileName));
        server->setParent(this);
    }
    server_ = server;

    menu_ = new ShellMenu(standardShellMenuDefinition(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu_->menuBar());
    layout->addWidget(menu_->toolBar());

    dataWindow_ = new tessarin::fennick::MyDataWindow(this);
    dataWindow_->setObjectName(QStringLiteral("RecordView"));
    auto* formLayout = new QVBoxLayout(dataWindow_);
    formLayout->setContentsMargins(6, 6, 6, 6);
    // The form is built from the server's structure and read-only flag, so the server has to exist
    // before this line.
    formLayout->addWidget(buildRecordForm(server->DBStruct(), server->ReadOnly(), dataWindow_));
    layout->addWidget(dataWindow_, 1);
    dataWindow_->Use(server);

    setWindowTitle(QStringLiteral("Datenbank anzeigen: ") + fileName);
    setWindowIcon(shellIcon(QStringLiteral("AAAAPPICO")));
}

STDDATAWINDOW::~STDDATAWINDOW() {
    DESTROY();
}

void STDDATAWINDOW::DESTROY() {
    // closeEvent and the destructor both call DESTROY; the flag is set before REMOVECHILD runs, so
    // a second call, including one made during that call, returns at once.
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    if (owner_ != nullptr) {
        owner_->REMOVECHILD(this);
    }
    if (dataWindow_ != nullptr) {
        dataWindow_->Unlink();
    }
    if (server_ != nullptr && server_->parent() == this) {
        server_->Close();
    }
}

bool STDDATAWINDOW::SaveRecord() {
    // Nothing can be written without an open server or on a read-only one, so this counts as
    // saved.
    if (server_ == nullptr || !server_->Used() || server_->ReadOnly()) {
        return true;
    }
    dataWindow_->SAVERECORD();
    // A value refused as it was taken from its control is not saved either.
    const binding::FieldBinding* binding = dataWindow_->Binding();
    const auto* buffered = qobject_cast<dbBufferedServer*>(server_.data());
    // Success needs both a buffered server with no unwritten changes and a binding with no pending
    // edits; a server that is not buffered counts as saved once SAVERECORD has run.
    return (buffered == nullptr || !buffered->Changed()) &&
           (binding == nullptr || !binding->hasPendingEdits());
}

void STDDATAWINDOW::closeEvent(QCloseEvent* event) {
    // A text refused in a cell of the browse view stays there with its
    // record, whichever record is current.
    const binding::ServerTableModel* cells = dataWindow_->BrowserModel();
    const bool refusedCells = cells != nullptr && cells->hasRefusedEdits();
    // A viewer already destroyed closes without asking; refused browse cells force the question
    // even when SaveRecord succeeded.
    if (!destroyed_ && (!SaveRecord() || refusedCells)) {
        const auto answer = MessageService::instance().question(
            QStringLiteral("Datenbank anzeigen"),
            QStringLiteral("Die Änderungen des Datensatzes konnten nicht gespeichert werden.\n"
                           "Soll das Fenster trotzdem geschlossen und die Änderungen verworfen werden?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        // After a Yes, a buffered server is refreshed before DESTROY runs, in line with the box's
        // promise that the changes are dropped.
        if (auto* buffered = qobject_cast<dbBufferedServer*>(server_.data())) {
            buffered->Refresh();
        }
    }
    event->accept();
    DESTROY();
}

void STDDATAWINDOW::ENDWINDOW() {
    // The viewer lives in an MDI frame of its own: closing that closes it.
    QWidget* frame = this;
    // The viewer is closed through its nearest MDI frame, so the frame's close reaches closeEvent
    // and the save question; with no frame the viewer closes by itself.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(up) != nullptr) {
            frame = up;
            break;
        }
    }
    frame->close();
}

void STDDATAWINDOW::FILECLOSE() {
    ENDWINDOW();
}

void STDDATAWINDOW::move(const std::function<bool(dbGeneralDBServer&)>& step) {
    // A failed save leaves the record where it is; the step's result is not used.
    if (server_ == nullptr || !server_->Used() || !SaveRecord()) {
        return;
    }
    step(*server_);
}

void STDDATAWINDOW::GOTOP() {
    move([](dbGeneralDBServer& server) { return server.GoTop(); });
}

void STDDATAWINDOW::SKIPPREVIOUS() {
    move([](dbGeneralDBServer& server) {
        // Before the first record stays on the first.
        return server.Skip(-1) && (!server.Bof() || server.GoTop());
    });
}

void STDDATAWINDOW::SKIPNEXT() {
    move([](dbGeneralDBServer& server) {
        // Past the last record stays on the last.
        return server.Skip(1) && (!server.Eof() || server.GoBottom());
    });
}

void STDDATAWINDOW::GOBOTTOM() {
    move([](dbGeneralDBServer& server) { return server.GoBottom(); });
}

void STDDATAWINDOW::VIEWTABLE() {
    dataWindow_->VIEWTABLE();
}

void STDDATAWINDOW::VIEWFORM() {
    dataWindow_->VIEWFORM();
}

} // namespace tessarin::base
