#pragma once
// An explorer window: a split window with a tree view in the left pane and a
// list view in the right pane, each pane under a label. The two views are
// made by class name (a class registered with the class factory that is a
// tree view, respectively a MyListView), and their events reach the
// explorer's methods of the same names, which derived windows override. The
// tree shows the explorer's item model, one column, which the window fills.
//
// Enter on a node of the tree or an item of the list does what a double
// click on it does.
//
// A tree node can be dragged with the left button: once the pointer has
// moved far enough, an image of the node follows it and every move reaches
// MOUSEDRAG until the button is released. The drag only shows; releasing
// drops nothing and changes neither the tree nor its selection.
#include "fennick/fennick_export.h"
#include "fennick/item_tree_model.h"
#include "fennick/my_list_view.h"

#include <QLabel>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QSplitter>
#include <QTreeView>
#include <QWidget>

class QKeyEvent;

namespace tessarin::fennick {

class FENNICK_EXPORT MyExplorer : public QWidget {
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
    // A move of the pointer while a tree node is dragged; `position` in the
    // explorer's coordinates. The base moves the drag image there.
    virtual void MOUSEDRAG(const QPoint& position);

    // Whether a tree node is being dragged (its drag image exists).
    bool TreeDragging() const { return dragImage_ != nullptr; }
    QLabel* DragImage() const { return dragImage_; }
    void HideDragImage();
    // Shows the drag image with the pointer at `position` (explorer coordinates).
    void ShowDragImage(const QPoint& position);
    // The node shown as drop target while a drag runs; an invalid index
    // shows none. The drop target looks selected, the selection does not.
    void SetDropHighlight(const QModelIndex& node);
    QModelIndex DropHighlight() const { return dropHighlight_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pane(QWidget* view, QLabel** label);
    bool treeMouseEvent(QEvent* event);
    // Enter in a view: the double click's work on its current item.
    bool enterKeyOpens(QObject* watched, const QKeyEvent& key);
    void beginTreeDrag(const QPoint& position);
    void endTreeDrag();

    QSplitter* splitter_;
    ItemTreeModel* treeModel_;
    QTreeView* tree_ = nullptr;
    MyListView* list_ = nullptr;
    QLabel* treeLabel_ = nullptr;
    QLabel* listLabel_ = nullptr;
    QPersistentModelIndex pressedNode_;
    QPoint pressPosition_; // in the tree's viewport
    QPoint grabOffset_;    // of the pointer within the dragged node
    QLabel* dragImage_ = nullptr;
    QPersistentModelIndex dropHighlight_;
};

} // namespace tessarin::fennick
