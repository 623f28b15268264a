#pragma once
// Base of every record window: a window whose controls are bound by name to
// the fields of a data server, shown as a form (the layout's controls) or as
// a browse view (a table over the server). Besides the binding it offers what
// every record window of the program does: switching the view with the
// changes written first, saving the current record under a record lock, new,
// delete and copy record, and enabling or disabling all child controls.
#include "binding/field_binding.h"
#include "binding/server_table_model.h"
#include "fennick/fennick_export.h"
#include "harrowin/db_general_db_server.h"
#include "harrowin/server_listener.h"

#include <QPointer>
#include <QString>
#include <QTableView>
#include <QWidget>

namespace tessarin::fennick {

class FENNICK_EXPORT MyDataWindow : public QWidget, public tessarin::harrowin::ServerListener {
    Q_OBJECT
public:
    // Show states
    static constexpr int ShowNormal = 0;
    static constexpr int ShowCentered = 3;
    // View names
    static inline const QString FORMVIEW = QStringLiteral("FORMVIEW");
    static inline const QString BROWSEVIEW = QStringLiteral("BROWSEVIEW");

    // A window over `owner` (a child of it) built from the named layout; the
    // control id places a window that serves as a page of its owner.
    explicit MyDataWindow(QWidget* owner = nullptr, const QString& dialogResource = QString(),
                          int controlId = 0);
    ~MyDataWindow() override;

    const QString& DialogResource() const { return dialogResource_; }
    int ControlId() const { return controlId_; }

    // Binds every control whose name is a field of `server` to that field and
    // shows the current record. A window already bound is unbound first.
    // The type is spelled in full: late-bound callers match it by the name
    // the meta-object records.
    Q_INVOKABLE virtual bool Use(tessarin::harrowin::dbGeneralDBServer* server);
    // Drops the binding; the controls keep what they show.
    Q_INVOKABLE virtual void Unlink();
    harrowin::dbGeneralDBServer* Server() const { return server_; }
    tessarin::binding::FieldBinding* Binding() const { return binding_; }
    // The browse view; nullptr until the window first shows it.
    QTableView* Browser() const { return browser_; }
    tessarin::binding::ServerTableModel* BrowserModel() const { return model_; }

    // The child controls, group boxes and pages included, in creation order;
    // the browse view and the inner parts of composite controls are not
    // among them.
    QList<QWidget*> GetAllChildren() const;

    // Switches between FORMVIEW and BROWSEVIEW (names without regard to case).
    Q_INVOKABLE virtual void ViewAs(const QString& view);
    QString CurrentView() const { return browseShown_ ? BROWSEVIEW : FORMVIEW; }

    Q_INVOKABLE virtual void Show(int showState = ShowNormal);
    // Asked before the window closes, however it is closed: by its frame, by
    // EndWindow, at the end of the program. False keeps the window open as it
    // is, its edits on screen and nothing written. The base agrees.
    Q_INVOKABLE virtual bool QUERYCLOSE();
    // Closes the window (with its frame in the main window) and deletes it,
    // unless QUERYCLOSE refuses: then the window stays as it is.
    Q_INVOKABLE virtual void EndWindow();
    Q_INVOKABLE void Center();
    quintptr Handle() const { return reinterpret_cast<quintptr>(this); }
    QString Caption() const { return windowTitle(); }
    void Caption(const QString& caption) { setWindowTitle(caption); }

    // A notification of the server: refreshes the bound controls and the
    // browse view. Derived windows that answer notifications call it first.
    virtual bool NOTIFY(int kind, const QVariant& description = QVariant());
    bool serverNotify(harrowin::dbGeneralDBServer& server, int kind, const QVariant& description) override;

signals:
    // The user changed what a bound control holds, also before the change
    // reaches the server (a line edit takes effect when it is left).
    void controlEdited();

public:
    // Base handlers of the window's events; derived windows that handle them
    // call these first. A click on a button, a change typed into an edit, a
    // repaint, and the window going away. The base does nothing of its own.
    virtual void BUTTONCLICK(QObject* control);
    virtual void EDITCHANGE(QObject* control);
    virtual void EXPOSE();
    virtual void DESTROY();

    // Writes the pending changes of the current record under a record lock,
    // then switches the view.
    Q_INVOKABLE virtual MyDataWindow* VIEWAS(const QString& view);
    Q_INVOKABLE virtual MyDataWindow* VIEWTABLE();
    Q_INVOKABLE virtual MyDataWindow* VIEWFORM();
    // Writes the current record under a record lock; a record locked by
    // someone else, or deleted elsewhere since it was read, is not written,
    // the user is told why, and the edits stay.
    Q_INVOKABLE virtual MyDataWindow* SAVERECORD();
    Q_INVOKABLE virtual MyDataWindow* DS_NEU();
    // Asks, then deletes the current record under a record lock.
    Q_INVOKABLE virtual MyDataWindow* DS_DELETE();
    // Appends a copy of the current record and makes it current.
    Q_INVOKABLE virtual MyDataWindow* DS_COPY();
    Q_INVOKABLE virtual MyDataWindow* ENABLECONTROLS();
    Q_INVOKABLE virtual MyDataWindow* DISABLECONTROLS();
    Q_INVOKABLE virtual bool ALLCONTROLSDISABLED() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Before the window is first shown its controls are connected: buttons
    // to BUTTONCLICK and to the window's method of their name, edits to
    // EDITCHANGE.
    bool event(QEvent* event) override;
    // Enter on the button that has the keys presses it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Refuses the close unless QUERYCLOSE agrees; then DESTROY runs.
    void closeEvent(QCloseEvent* event) override;
    // Asks QUERYCLOSE until it agrees; once it has, the window is closing
    // and is not asked again. For a derived window's closeEvent that has work
    // of its own to do only when the window really closes.
    bool agreesToClose();

private:
    // Commits the current record under its lock; false (after the warning)
    // when the lock was refused.
    bool commitUnderLock();
    void buildBrowser();
    // Gives the browse view a model over the server, following its rows and
    // telling the user of an edit the server refused.
    void attachBrowserModel();
    void sizeBrowserColumns();
    void followServerInBrowser();
    void browserRowChanged(int row);
    void collectChildren(const QWidget* parent, QList<QWidget*>& children) const;
    void connectControls();

    QString dialogResource_;
    int controlId_ = 0;
    QPointer<harrowin::dbGeneralDBServer> server_;
    QPointer<tessarin::binding::FieldBinding> binding_;
    QPointer<QTableView> browser_;
    QPointer<tessarin::binding::ServerTableModel> model_;
    bool browseShown_ = false;
    bool following_ = false;
    bool controlsConnected_ = false;
    bool closeAgreed_ = false;
    bool destroyed_ = false;
};

} // namespace tessarin::fennick
