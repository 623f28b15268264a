#pragma once
// The project window: one open project, its record of the project table and
// its folders as tab pages (information, drawings, raster data, attribute
// data, texts, tables, multimedia). It keeps the main window's records of
// open projects and of the active project right, holds the project's own
// DDE service, and hides the CAD program when the last project closes.
#include "dde/project_dde_owner.h"
#include "dde/projekt_dde_server.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_wdtapm_px.h"

#include <QPointer>

#include <memory>

namespace tessarin::base {
class MainWindow;
}
namespace tessarin::tables {
class PM_DB;
}

namespace tessarin::cadlink {
class VKRX_DDECLIENT;
}

namespace tessarin::projects {

class TAB_INFO;

class TESSARIN_APP_FEATURES_EXPORT WDTAPM : public tessarin::fennick::MyDataWindow,
                                            public tessarin::dde::ProjectDdeOwner,
                                            private Ui::WDTAPM_PX {
    Q_OBJECT
    Q_PROPERTY(QString CZEICHNUNG READ CZEICHNUNG WRITE setCZEICHNUNG)
    Q_PROPERTY(bool LPROTOTYP READ LPROTOTYP WRITE setLPROTOTYP)
    Q_PROPERTY(bool LDWGSTART READ LDWGSTART WRITE setLDWGSTART)
    Q_PROPERTY(QString TESTSTRING READ TESTSTRING)
    Q_PROPERTY(QString Z_PFAD READ Z_PFAD)
    Q_PROPERTY(QString R_PFAD READ R_PFAD)
    Q_PROPERTY(QString S_PFAD READ S_PFAD)
    Q_PROPERTY(QString T_PFAD READ T_PFAD)
    Q_PROPERTY(QString K_PFAD READ K_PFAD)
    Q_PROPERTY(QString M_PFAD READ M_PFAD)

public:
    // The layout: the tab control, caption, icon, a project table server of
    // the window's own and the information page as the first tab.
    explicit WDTAPM(tessarin::base::MainWindow* owner);
    ~WDTAPM() override;

    // Opens the project (trimmed and upper-cased by the caller) with the
    // named page selected and the file opened on it. False, after telling
    // the user, when the project table does not hold the project: nothing
    // is then registered and the window is to be thrown away.
    bool INIT(const QString& projectName, const QString& pageName = QString(),
              const QString& fileName = QString());

    // With edits on the information page or a drawing note not saved yet,
    // asks once whether to save them (as the page's buttons do), drop them,
    // or keep the window open; agrees otherwise. A save the table refused earlier is asked
    // about as lost.
    Q_INVOKABLE bool QUERYCLOSE() override;
    void DESTROY() override;

    QString CZEICHNUNG() const { return drawingName_; }
    void setCZEICHNUNG(const QString& name) { drawingName_ = name; }
    bool LPROTOTYP() const { return useTemplate_; }
    void setLPROTOTYP(bool useTemplate) { useTemplate_ = useTemplate; }
    bool LDWGSTART() const { return drawingStarting_; }
    void setLDWGSTART(bool starting) { drawingStarting_ = starting; }
    QString TESTSTRING() const { return QStringLiteral("Ich bin das Projekt ") + windowTitle(); }
    QString Z_PFAD() const { return projectField(QStringLiteral("Z_PFAD")); }
    QString R_PFAD() const { return projectField(QStringLiteral("R_PFAD")); }
    QString S_PFAD() const { return projectField(QStringLiteral("S_PFAD")); }
    QString T_PFAD() const { return projectField(QStringLiteral("T_PFAD")); }
    QString K_PFAD() const { return projectField(QStringLiteral("K_PFAD")); }
    QString M_PFAD() const { return projectField(QStringLiteral("M_PFAD")); }

    tessarin::fennick::MYTABCONTROL* Tabs() const { return TAB_PROJEKTE; }
    TAB_INFO* InfoPage() const { return infoPage_; }
    // The page of that symbol name (compared without regard to case).
    QWidget* Page(const QString& pageName) const;
    // The project's DDE service while the window holds one.
    dde::PROJEKTDDESERVER* DdeServer() const { return ddeServer_; }
    // The field of the window's current project record, trimmed.
    QString projectField(const QString& name) const override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void selectPage(const QString& pageName, const QString& fileName);
    void createDdeServer();
    // After the information page saved a new name: the window, its DDE
    // service and the main window's records of it take the name.
    void followRename();
    // Tells the main window that this is the active project.
    void makeActive();
    void followFrameActivation();
    void CLOSE();
    void status(const QString& text) const;
    // The main window while it lives, nullptr without one.
    tessarin::base::MainWindow* mainWindow() const;

    QPointer<QWidget> owner_;
    std::unique_ptr<tessarin::tables::PM_DB> projects_;
    TAB_INFO* infoPage_ = nullptr;
    std::unique_ptr<tessarin::cadlink::VKRX_DDECLIENT> r14Client_;
    QPointer<dde::PROJEKTDDESERVER> ddeServer_;
    QString projectName_;    // as passed to INIT
    QString registeredName_; // the trimmed name the main window lists the project under, as shown
    QString drawingName_;
    bool useTemplate_ = false;
    bool drawingStarting_ = false;
    bool opened_ = false;
};

} // namespace tessarin::projects
