/*
 * A record window bound to one data server: Use registers it as the server's listener and builds a
 * FieldBinding over its controls, and NOTIFY passes server notifications on to that binding and to
 * the browse view's model. The browse view is built lazily, the first time BROWSEVIEW is shown,
 * and lies over the whole form while visible. followServerInBrowser and browserRowChanged keep the
 * view's current row and the server's current record in step, with following_ stopping each from
 * answering the other's moves. Every record operation first flushes the binding so the controls'
 * edits reach the server, and writes or deletes only while holding the record's lock.
 */
#include "fennick/my_data_window.h"

#include "fennick/button_keys.h"
#include "fennick/field_write.h"

#include "gui/command_dispatch.h"
#include "gui/message_service.h"
#include "gui/window_nesting.h"
#include "gui/window_placement.h"
#include "harrowin/db_buffered_server.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>

using tessarin::harrowin::dbBufferedServer;
using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::NOTIFYRECORDCHANGE;

namespace tessarin::fennick {

using tessarin::binding::FieldBinding;
using tessarin::binding::ServerTableModel;
using tessarin::gui::MessageService;

namespace {

// Whether the control itself accepts input, as the window system keeps it:
// a control inside a disabled group counts by its own state.
bool ownEnabled(const QWidget* control) {
    // WA_ForceDisabled is set only by setEnabled(false) on the widget itself, not by a disabled
    // ancestor.
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

// Qt's own inner widgets (scroll area viewports, tab bars) carry names like
// "qt_scrollarea_viewport".
bool isInnerPart(const QWidget* widget) {
    // Such parts are left out of the list but still walked, so controls held inside them are
    // found.
    return widget->objectName().startsWith(QLatin1String("qt_"));
}

// A composite control's children are parts of it, so collectChildren lists the control without
// walking inside it.
bool isComposite(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

} // namespace

MyDataWindow::MyDataWindow(QWidget* owner, const QString& dialogResource, int controlId)
    : QWidget(owner), dialogResource_(dialogResource), controlId_(controlId) {
    // Marks the widget as a data window through a dynamic property.
    setProperty(tessarin::gui::DataWindowProperty, true);
    if (!dialogResource.isEmpty()) {
        setObjectName(dialogResource);
    }
}

MyDataWindow::~MyDataWindow() {
    // Unregisters from the server and deletes the binding and model before the widget goes.
    Unlink();
}

bool MyDataWindow::event(QEvent* event) {
    // Polish comes before the first show and may come again; the flag makes the connecting happen
    // once.
    if (event->type() == QEvent::Polish && !controlsConnected_) {
        connectControls();
    }
    return QWidget::event(event);
}

void MyDataWindow::connectControls() {
    controlsConnected_ = true;
    for (QWidget* control : GetAllChildren()) {
        // A page inside the window reports its own controls.
        if (tessarin::gui::insideOtherDataWindow(control, this)) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // textEdited fires only for changes made by the user, not for text the binding puts
            // into the edit.
            connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            connect(edit, &QLineEdit::textEdited, this, [this, edit] { EDITCHANGE(edit); });
        }
    }
    tessarin::gui::connectButtons(this);
}

void MyDataWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the helper does not take go on to the ordinary handling.
    if (!pressButtonWithTheKeys(*this, *event)) {
        QWidget::keyPressEvent(event);
    }
}

void MyDataWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // EXPOSE runs after the widget has painted itself.
    EXPOSE();
}

void MyDataWindow::closeEvent(QCloseEvent* event) {
    if (!agreesToClose()) {
        // Ignoring the event keeps the window open, its edits untouched.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // A window can get more than one close, by its frame and by itself; DESTROY runs for the first
    // only.
    if (!destroyed_) {
        destroyed_ = true;
        DESTROY();
    }
}

void MyDataWindow::BUTTONCLICK(QObject*) {}
void MyDataWindow::EDITCHANGE(QObject*) {}
void MyDataWindow::EXPOSE() {}
void MyDataWindow::DESTROY() {}

bool MyDataWindow::Use(dbGeneralDBServer* server) {
    // Unbinding first unregisters from any previous server and deletes its binding and model.
    Unlink();
    if (server == nullptr) {
        return false;
    }
    server_ = server;
    server->RegisterClient(this);
    // The binding is a child of the window and goes with it.
    binding_ = new FieldBinding(this, server, false, this);
    connect(binding_, &FieldBinding::edited, this, &MyDataWindow::controlEdited);
    if (browser_ != nullptr) {
        // A browse view built earlier gets a model over the new server.
        attachBrowserModel();
        followServerInBrowser();
    }
    return server->Used();
}

void MyDataWindow::Unlink() {
    // The QPointer turns null if the server was destroyed first, and then there is nothing to
    // unregister.
    if (!server_.isNull()) {
        server_->UnRegisterClient(this);
    }
    server_.clear();
    // Deleting a null pointer does nothing, so Unlink can run twice, as Use and the destructor
    // both call it.
    delete binding_;
    if (browser_ != nullptr) {
        // The view lets go of the model before the model is deleted.
        browser_->setModel(nullptr);
    }
    delete model_;
}

void MyDataWindow::collectChildren(const QWidget* parent, QList<QWidget*>& children) const {
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Dialogs and other top-level windows parented here are not controls of this window.
        if (widget == nullptr || widget == browser_ || widget->isWindow()) {
            continue;
        }
        if (!isInnerPart(widget)) {
            children << widget;
        }
        if (!isComposite(widget)) {
            collectChildren(widget, children);
        }
    }
}

QList<QWidget*> MyDataWindow::GetAllChildren() const {
    QList<QWidget*> children;
    collectChildren(this, children);
    return children;
}

void MyDataWindow::buildBrowser() {
    if (browser_ != nullptr) {
        return;
    }
    // Built only once; later calls answer at once.
    browser_ = new QTableView(this);
    browser_->setObjectName(QStringLiteral("Browser"));
    browser_->setSelectionBehavior(QAbstractItemView::SelectRows);
    browser_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows six pixels taller than the font.
    browser_->verticalHeader()->setDefaultSectionSize(browser_->fontMetrics().height() + 6);
    // The view covers the whole window, and stays hidden until ViewAs shows it.
    browser_->setGeometry(rect());
    browser_->hide();
    // Without a server there is nothing to model yet; Use attaches the model later.
    if (!server_.isNull()) {
        attachBrowserModel();
        sizeBrowserColumns();
    }
}

void MyDataWindow::attachBrowserModel() {
    // The view owns the model, so deleting the view deletes it too.
    model_ = new ServerTableModel(server_, false, browser_);
    browser_->setModel(model_);
    // Moving the view's current row moves the server to that record.
    connect(browser_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { browserRowChanged(current.row()); });
    // The box comes once the view has closed its editor and holds the focus
    // again: closing it then goes back to the view, not to whatever window
    // the main window would give the focus to.
    connect(
        model_, &ServerTableModel::writeRefused, this,
        [this](const QString& reason) {
            tessarin::fennick::reportRefusedWrite(reason, QStringLiteral("Wert übernehmen"), browser_);
        },
        Qt::QueuedConnection);
}

void MyDataWindow::sizeBrowserColumns() {
    // Each column as wide as its field's values can be, up to forty
    // characters, and at least as wide as its name: a name or a date is
    // not cut off while the view has room.
    constexpr int widestField = 40;
    // The header margin on both sides plus six pixels.
    const int padding = 2 * browser_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 6;
    const QFontMetrics cells = browser_->fontMetrics();
    const QFontMetrics names = browser_->horizontalHeader()->fontMetrics();
    // Columns follow the field order of the server's structure, column 0 being the first field.
    const FieldList fields = server_->DBStruct();
    for (int column = 0; column < fields.size(); ++column) {
        const FieldDescriptor& field = fields.at(column);
        const QString type = field.type.toUpper();
        int characters = field.length;
        if (type == QLatin1String("D")) {
            characters = 10; // dd.mm.yyyy
        } else if (type == QLatin1String("M")) {
            characters = 20; // the start of the memo
        }
        // A character field of length 8 is measured as eight zeros, one of length 60 as forty, a
        // length of 0 as one.
        characters = qBound(1, characters, widestField);
        const int values = cells.horizontalAdvance(QString(characters, QLatin1Char('0')));
        const int name = names.horizontalAdvance(field.name);
        // A field named "Kundennummer" over a field of length 4 gets the name's width, plus the
        // padding.
        browser_->setColumnWidth(column, qMax(values, name) + padding);
    }
}

void MyDataWindow::ViewAs(const QString& view) {
    // Names other than the two views are ignored.
    if (view.compare(BROWSEVIEW, Qt::CaseInsensitive) == 0) {
        buildBrowser();
        browser_->setGeometry(rect());
        // Raising puts the view above the form's controls it covers.
        browser_->raise();
        browser_->show();
        browseShown_ = true;
        // The view selects the row of the server's current record.
        followServerInBrowser();
    } else if (view.compare(FORMVIEW, Qt::CaseInsensitive) == 0) {
        if (browser_ != nullptr) {
            browser_->hide();
        }
        browseShown_ = false;
        if (binding_ != nullptr) {
            // The controls show the current record again, which the browse view may have moved.
            binding_->refresh();
        }
    }
}

void MyDataWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (browser_ != nullptr) {
        // Keeps the browse view covering the window as it changes size.
        browser_->setGeometry(rect());
    }
}

void MyDataWindow::Show(int showState) {
    // Any other show state just shows the window.
    if (showState == ShowCentered) {
        Center();
    }
    show();
}

bool MyDataWindow::QUERYCLOSE() {
    return true;
}

bool MyDataWindow::agreesToClose() {
    // An agreement is kept; a refusal is not, so the next close asks again.
    if (!closeAgreed_) {
        closeAgreed_ = QUERYCLOSE();
    }
    return closeAgreed_;
}

void MyDataWindow::EndWindow() {
    // A window that refuses is left alone: deleting it anyway would close its
    // tables, and a table closed with a record's pending changes writes them.
    QWidget* frame = tessarin::gui::mdiFrameOf(this);
    // close() answers false when closeEvent ignored the close, that is when QUERYCLOSE refused.
    if (!(frame != nullptr ? frame : static_cast<QWidget*>(this))->close()) {
        return;
    }
    deleteLater();
}

void MyDataWindow::Center() {
    tessarin::gui::centreWindow(this);
}

bool MyDataWindow::serverNotify(dbGeneralDBServer&, int kind, const QVariant& description) {
    // Goes through the virtual NOTIFY, so a derived window's override sees every server
    // notification.
    return NOTIFY(kind, description);
}

bool MyDataWindow::NOTIFY(int kind, const QVariant& description) {
    // Controls first, then the browse view's model, then the view's current row.
    if (binding_ != nullptr) {
        binding_->notify(kind, description);
    }
    if (model_ != nullptr && !server_.isNull()) {
        model_->serverNotify(*server_, kind, description);
        followServerInBrowser();
    }
    return true;
}

void MyDataWindow::followServerInBrowser() {
    // following_ also stops this from running again when it is reached through a notification of
    // its own moves.
    if (browser_ == nullptr || model_ == nullptr || server_.isNull() || !browseShown_ || following_) {
        return;
    }
    following_ = true;
    const long recno = server_->RecNo();
    int row = model_->rowOf(recno);
    // The model loads rows in batches; batches are fetched until the current record's row appears,
    // the server is at its end, or nothing more can be fetched.
    while (row < 0 && !server_->Eof() && model_->canFetchMore(QModelIndex())) {
        model_->fetchMore(QModelIndex());
        row = model_->rowOf(recno);
    }
    if (row >= 0 && browser_->currentIndex().row() != row) {
        // Keeps the column the user was in, or column 0 when there is no current index and its
        // column is -1.
        browser_->setCurrentIndex(model_->index(row, qMax(browser_->currentIndex().column(), 0)));
    }
    following_ = false;
}

void MyDataWindow::browserRowChanged(int row) {
    if (following_ || model_ == nullptr || server_.isNull()) {
        return;
    }
    const long recno = model_->recordAt(row);
    // A row with no record (record number 0 or below), or the record already current, moves
    // nothing.
    if (recno > 0 && recno != server_->RecNo()) {
        following_ = true;
        if (binding_ != nullptr) {
            // Pending edits are written to the record being left before the server moves.
            binding_->flush();
        }
        // GoTo's notifications reach followServerInBrowser, which returns at once while following_
        // is set.
        server_->GoTo(recno);
        following_ = false;
    }
}

namespace {

// Why the record's lock was refused, and what was therefore not done: a
// record another workstation is saving or editing is named as such.
QString lockRefusalText(const dbGeneralDBServer& server, const QString& notDone) {
    if (server.lastLockRefusal() == dbGeneralDBServer::LockRefusal::RecordHeldElsewhere) {
        return QStringLiteral("Der Datensatz wird gerade an einem anderen Arbeitsplatz bearbeitet, ") +
               notDone;
    }
    return QStringLiteral("Datensatz konnte nicht gesperrt werden, ") + notDone;
}

} // namespace

bool MyDataWindow::commitUnderLock() {
    // The controls' edits reach the server before it is asked to commit them.
    if (binding_ != nullptr) {
        binding_->flush();
    }
    // No server, a closed one, or a position past the last record: nothing to commit, which counts
    // as success.
    if (server_.isNull() || !server_->Used() || server_->Eof()) {
        return true;
    }
    if (!server_->RLock(server_->RecNo())) {
        // Nothing is written, and no lock is given back: the record belongs
        // to whoever holds it, and giving back would try the write again.
        MessageService::instance().warning(
            QStringLiteral("Änderungen speichern"),
            lockRefusalText(*server_, QStringLiteral("Daten nicht gespeichert!")), QMessageBox::Ok,
            QMessageBox::NoButton, this);
        return false;
    }
    const bool written = server_->Commit();
    // Giving the lock back answers for itself: the reason is the commit's.
    const QString refusal = server_->lastError();
    server_->Unlock();
    // A failed commit's result is whatever reportRefusedWrite answers after telling the user.
    return written ||
           tessarin::fennick::reportRefusedWrite(refusal, QStringLiteral("Änderungen speichern"), this);
}

MyDataWindow* MyDataWindow::VIEWAS(const QString& view) {
    // The view switches whether or not the commit succeeded.
    commitUnderLock();
    ViewAs(view);
    return this;
}

MyDataWindow* MyDataWindow::VIEWTABLE() {
    return VIEWAS(BROWSEVIEW);
}

MyDataWindow* MyDataWindow::VIEWFORM() {
    return VIEWAS(FORMVIEW);
}

MyDataWindow* MyDataWindow::SAVERECORD() {
    // A record that could not be locked is not saved either: the warning
    // says so, and another user's locked record is never overwritten.
    if (commitUnderLock()) {
        // A buffered server also has its record buffer saved; a failure is reported but the call
        // still answers this window.
        if (auto* buffered = qobject_cast<dbBufferedServer*>(server_.data());
            buffered && !buffered->SaveRecord()) {
            tessarin::fennick::reportRefusedWrite(*buffered, QStringLiteral("Änderungen speichern"), this);
        }
    }
    return this;
}

MyDataWindow* MyDataWindow::DS_NEU() {
    if (!server_.isNull()) {
        // Edits go to the record being left before Append moves to the new one.
        if (binding_ != nullptr) {
            binding_->flush();
        }
        if (!server_->Append()) {
            tessarin::fennick::reportRefusedWrite(*server_, QStringLiteral("Datensatz anfügen"), this);
        }
    }
    return this;
}

MyDataWindow* MyDataWindow::DS_DELETE() {
    // With no record (an empty table, or past the last) there is nothing to
    // delete and nothing to ask.
    if (server_.isNull() || !server_->Used() || server_->Eof()) {
        return this;
    }
    const auto answer = MessageService::instance().question(
        QStringLiteral("Datensatz löschen"),
        QStringLiteral("Sind Sie sicher, daß Sie den markierten Datensatz löschen wollen?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, this);
    if (answer != QMessageBox::Yes) {
        return this;
    }
    // The number is taken before Delete so that the same record is unlocked after it.
    const long recno = server_->RecNo();
    if (!server_->RLock(recno)) {
        MessageService::instance().warning(
            QStringLiteral("Datensatz löschen"),
            lockRefusalText(*server_, QStringLiteral("Datensatz nicht gelöscht!")), QMessageBox::Ok,
            QMessageBox::NoButton, this);
        return this;
    }
    server_->Delete();
    server_->Unlock(recno);
    return this;
}

MyDataWindow* MyDataWindow::DS_COPY() {
    if (server_.isNull() || !server_->Used() || server_->Eof()) {
        return this;
    }
    if (binding_ != nullptr) {
        binding_->flush();
    }
    // Field positions run from 1 to FCount, so with three fields values[0] to values[2] hold
    // positions 1 to 3.
    const int count = server_->FCount();
    QVariantList values;
    values.reserve(count);
    // All values are read before Append, which makes the new, empty record current.
    for (int pos = 1; pos <= count; ++pos) {
        values << server_->FieldGet(pos);
    }
    // Listeners are not told of the record while it is half filled.
    server_->SuspendNotification();
    if (server_->Append()) {
        bool copied = true;
        // Stops at the first field the server refuses.
        for (int pos = 1; pos <= count && copied; ++pos) {
            copied = server_->FieldPut(pos, values.at(pos - 1));
        }
        if (!copied) {
            // No half-made copy stays behind.
            if (auto* buffered = qobject_cast<dbBufferedServer*>(server_.data())) {
                // A buffered server drops what was put into its buffer before the new record is
                // deleted.
                buffered->Refresh();
            }
            server_->Delete();
            server_->ResetNotification();
            server_->Notify(NOTIFYRECORDCHANGE);
            tessarin::fennick::reportRefusedWrite(*server_, QStringLiteral("Datensatz kopieren"), this);
            return this;
        }
        server_->Notify(NOTIFYRECORDCHANGE);
        // The full record number: tables may hold more than 65535 records.
        const long copy = server_->RecNo();
        if (model_ != nullptr) {
            model_->serverNotify(*server_, ServerTableModel::NotifyShowCurrent, QVariant());
        }
        // Makes the copy current again after the model has been told to show it.
        server_->GoTo(copy);
    }
    server_->ResetNotification();
    // Those bound to the server learn of the new record now.
    server_->Notify(NOTIFYRECORDCHANGE);
    return this;
}

MyDataWindow* MyDataWindow::ENABLECONTROLS() {
    for (QWidget* control : GetAllChildren()) {
        // Only controls disabled on their own are enabled; one that is off only through a disabled
        // group turns on with the group, which is listed too.
        if (!ownEnabled(control)) {
            control->setEnabled(true);
        }
    }
    return this;
}

MyDataWindow* MyDataWindow::DISABLECONTROLS() {
    for (QWidget* control : GetAllChildren()) {
        // Each control is disabled on its own, so it stays off even when its group is enabled
        // again.
        if (ownEnabled(control)) {
            control->setEnabled(false);
        }
    }
    return this;
}

// A window without controls counts as all disabled.
bool MyDataWindow::ALLCONTROLSDISABLED() const {
    for (QWidget* control : GetAllChildren()) {
        if (ownEnabled(control)) {
            return false;
        }
    }
    return true;
}

} // namespace tessarin::fennick
