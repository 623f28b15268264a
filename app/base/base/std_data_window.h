#pragma once
// The table viewer: an MDI child that shows any dBASE table in a generic
// form (one control per field) or as a browse table, with its own record
// menu and tool bar. It answers the navigation and view commands; the record
// commands new, delete and copy are not offered here. Edits are saved under
// a record lock when the record is left, the view changes or the viewer
// closes; a save that fails keeps the viewer open.
#include "base/shell_menu.h"
#include "base/tessarin_app_base_export.h"
#include "fennick/my_data_window.h"
#include "harrowin/db_buffered_server.h"

#include <QPointer>
#include <QWidget>

namespace tessarin::base {

class STANDARDSHELLWINDOW;

class TESSARIN_APP_BASE_EXPORT STDDATAWINDOW : public QWidget {
    Q_OBJECT
public:
    // Opens `fileName` shared (read-only when asked) with the driver the
    // files beside it call for, unless `server` is given. Check Server()->
    // Used() before showing it.
    STDDATAWINDOW(STANDARDSHELLWINDOW* owner, const QString& fileName, bool readOnly,
                  harrowin::dbGeneralDBServer* server = nullptr);
    ~STDDATAWINDOW() override;

    harrowin::dbGeneralDBServer* Server() const { return server_; }
    tessarin::fennick::MyDataWindow* DataWindow() const { return dataWindow_; }
    ShellMenu* Menu() const { return menu_; }
    QString FileName() const { return fileName_; }

    Q_INVOKABLE void ENDWINDOW();
    Q_INVOKABLE void FILECLOSE();
    Q_INVOKABLE void GOTOP();
    Q_INVOKABLE void SKIPPREVIOUS();
    Q_INVOKABLE void SKIPNEXT();
    Q_INVOKABLE void GOBOTTOM();
    Q_INVOKABLE void VIEWTABLE();
    Q_INVOKABLE void VIEWFORM();
    // Writes the edits of the current record; false when they could not be
    // written (the user was told) and are still pending.
    bool SaveRecord();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void move(const std::function<bool(harrowin::dbGeneralDBServer&)>& step);
    void DESTROY();

    QPointer<STANDARDSHELLWINDOW> owner_;
    QString fileName_;
    QPointer<harrowin::dbGeneralDBServer> server_;
    tessarin::fennick::MyDataWindow* dataWindow_ = nullptr;
    ShellMenu* menu_ = nullptr;
    bool destroyed_ = false;
};

} // namespace tessarin::base
