#pragma once
// The project explorer: the tree of all projects with their six folders,
// and beside it the list of the projects or of the files of the folder
// chosen in the tree. A double click opens a project (or a file on its
// page) through the main window; the tree's menu opens, creates and deletes
// projects. Once a second it rebuilds its tree when the main window reports
// that the project list changed; F5 rebuilds it at once.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_explorer.h"
#include "projects/mnu_projekt_explorer.h"
#include "projects/project_list_model.h"
#include "projects/project_tree_model.h"

#include <QTimer>

namespace tessarin::base {
class MainWindow;
}

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT PROJEKTEXPLORER : public tessarin::fennick::MyExplorer {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PROJEKTEXPLORER(QWidget* owner);
    ~PROJEKTEXPLORER() override;

    // Opens the current project through the main window, on `page` and with
    // `file` when its window is not open yet.
    Q_INVOKABLE void PROJEKTOEFFNEN(const QString& page = QStringLiteral("TAB_INFO"),
                                    const QString& file = QString());
    // Deletes the current project's record after asking; an open project is refused.
    Q_INVOKABLE void PROJEKTLOESCHEN();
    // Reads the project table again and rebuilds the tree, with the node
    // chosen before chosen again (the root when its project is gone), and
    // the list beside it.
    void BUILDTREEVIEWITEMS();
    // What the timer runs every second: rebuilds the tree when the main
    // window reports a changed project list, and takes the report back.
    void refreshWhenChanged();

    // The project the tree's selection or last click concerns; "" after the root.
    QString currentProject() const { return currentProject_; }
    ProjectTreeModel* treeModel() const { return treeModel_; }
    ProjectListModel* listModel() const { return listModel_; }
    MNUPROJEKTEXPLORER* contextMenu() const { return menu_; }
    // The explorer's handle in the main window's NPROJEKTLADEN.
    qulonglong handle() const { return reinterpret_cast<qulonglong>(this); }

    void TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex& previous) override;
    void TREEVIEWMOUSEBUTTONDOWN(const QModelIndex& item) override;
    void TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item) override;
    void LISTVIEWMOUSEBUTTONDOWN(int row) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(int row) override;
    void LISTVIEWCOLUMNCLICK(int column) override;
    // While a tree node is dragged: the node under the pointer becomes the
    // drop target.
    void MOUSEDRAG(const QPoint& position) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    tessarin::base::MainWindow* mainWindow() const;
    void showNode(const QModelIndex& node);
    void fitColumns();

    ProjectTreeModel* treeModel_;
    ProjectListModel* listModel_;
    MNUPROJEKTEXPLORER* menu_;
    QTimer refreshTimer_;
    QString currentProject_;
    bool panesSized_ = false;
};

} // namespace tessarin::projects
