#pragma once
// An explorer window: a split window with a tree view in the left pane and a
// list view in the right pane, each pane under a label. The two views are
// made by class name (a class registered with the class factory that is a
// tree view, respectively a MyListView), and their events reach the
// explorer's methods of the same names, which derived windows override. The
// tree shows the explorer's item model, one column, which the window fills.
#include "fennick/item_tree_model.h"
#include "fennick/my_list_view.h"

#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QSplitter>
#include <QTreeView>
#include <QWidget>

class MyExplorer : public QWidget {
    Q_OBJECT
public:
    static constexpr int ShowNormal = 0;
    static constexpr int ShowCentered = 3;
    // Pane numbers
    static constexpr int TreePane = 1;
    static constexpr int ListPane = 2;

    MyExplorer(QWidget* owner, bool labels, const QString& treeViewClass = QString(),
               const QString& listViewClass = QString());

    QTreeView* TreeView() const { return tree_; }
    ItemTreeModel* TreeModel() const { return treeModel_; }
    MyListView* ListView() const { return list_; }
    // The label over a pane; nullptr without labels.
    QLabel* PaneLabel(int pane) const;

    QSize GetPaneSize(int pane) const;
    void SetPaneSize(const QSize& size, int pane);

    Q_INVOKABLE virtual void Show(int showState = ShowNormal);
    Q_INVOKABLE void Center();

    // Events of the views; the base does nothing.
    virtual void TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex& previous);
    virtual void TREEVIEWMOUSEBUTTONDOWN(const QModelIndex& item);
    virtual void TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item);
    virtual void LISTVIEWMOUSEBUTTONDOWN(int row);
    virtual void LISTVIEWMOUSEBUTTONDOUBLECLICK(int row);
    virtual void LISTVIEWCOLUMNCLICK(int column);

private:
    QWidget* pane(QWidget* view, QLabel** label);

    QSplitter* splitter_;
    ItemTreeModel* treeModel_;
    QTreeView* tree_ = nullptr;
    MyListView* list_ = nullptr;
    QLabel* treeLabel_ = nullptr;
    QLabel* listLabel_ = nullptr;
};
