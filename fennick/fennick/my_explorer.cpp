/*
 * Builds a window split into a tree pane and a list pane, each optionally under a label, with each
 * view made from a registered class name or as a plain default. The explorer filters events of the
 * tree, its viewport and both list views. Left-button moves on the tree drive a show-only node
 * drag whose faint image follows the pointer and reports each move to MOUSEDRAG. Enter in a view
 * calls the double-click handler for its current item, and view signals go to virtual handlers.
 * While a drop highlight is set, a delegate draws only that node as selected.
 */
#include "fennick/my_explorer.h"

#include "gui/class_factory.h"
#include "gui/window_placement.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tessarin::fennick {

namespace {

// Draws the drop target of a running drag as selected, and while there is
// one, the selected node as not selected, so that only one node stands out.
class DropHighlightDelegate : public QStyledItemDelegate {
public:
    DropHighlightDelegate(const MyExplorer* explorer, QObject* parent)
        : QStyledItemDelegate(parent), explorer_(explorer) {}

protected:
    // Without a target the standard styling stands; otherwise every node's selected flag is
    // rewritten so only the target carries it, and the target is marked active so it is drawn with
    // the active palette even when the tree lacks focus.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QModelIndex target = explorer_->DropHighlight();
        if (!target.isValid()) {
            return;
        }
        option->state.setFlag(QStyle::State_Selected, index == target);
        if (index == target) {
            option->state |= QStyle::State_Active;
        }
    }

private:
    const MyExplorer* explorer_;
};

// An empty or unregistered name, or an object that is not a T, yields nullptr; the mistyped object
// is deleted rather than left under the owner.
template <typename T> T* makeByName(const QString& className, QWidget* owner) {
    if (className.isEmpty() || !tessarin::gui::ClassFactory::isRegistered(className)) {
        return nullptr;
    }
    QObject* made = tessarin::gui::ClassFactory::create(className, owner);
    if (auto* typed = qobject_cast<T*>(made)) {
        return typed;
    }
    delete made;
    return nullptr;
}

} // namespace

// An owned explorer gets Qt::Window, so it is a separate top-level window and is not laid out
// inside its owner.
MyExplorer::MyExplorer(QWidget* owner, bool labels, const QString& treeViewClass,
                       const QString& listViewClass)
    : QWidget(owner, owner != nullptr ? Qt::Window : Qt::WindowFlags()), splitter_(new QSplitter(this)),
      treeModel_(new ItemTreeModel(this)) {
    tree_ = makeByName<QTreeView>(treeViewClass, this);
    if (tree_ == nullptr) {
        tree_ = new QTreeView(this);
    }
    treeModel_->appendColumn(QString());
    tree_->setModel(treeModel_);
    list_ = makeByName<MyListView>(listViewClass, this);
    if (list_ == nullptr) {
        list_ = new MyListView(this);
    }
    tree_->setHeaderHidden(true);
    // The delegate is parented to the tree and asks the explorer for the drop highlight on every
    // paint.
    tree_->setItemDelegate(new DropHighlightDelegate(this, tree_));
    // Mouse events are taken from the viewport, where a view receives them; key presses come to
    // the view widgets themselves.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    list_->DetailsView()->installEventFilter(this);
    list_->IconView()->installEventFilter(this);
    splitter_->addWidget(pane(tree_, labels ? &treeLabel_ : nullptr));
    splitter_->addWidget(pane(list_, labels ? &listLabel_ : nullptr));
    // Extra width on resize goes to the list pane.
    splitter_->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                TREEVIEWSELECTIONCHANGED(current, previous);
            });
    connect(tree_, &QTreeView::pressed, this,
            [this](const QModelIndex& item) { TREEVIEWMOUSEBUTTONDOWN(item); });
    connect(tree_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& item) { TREEVIEWMOUSEBUTTONDOUBLECLICK(item); });
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list_->DetailsView()),
                                    static_cast<QAbstractItemView*>(list_->IconView())}) {
        connect(view, &QAbstractItemView::pressed, this,
                [this](const QModelIndex& index) { LISTVIEWMOUSEBUTTONDOWN(index.row()); });
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { LISTVIEWMOUSEBUTTONDOUBLECLICK(index.row()); });
    }
    connect(list_->DetailsView()->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { LISTVIEWCOLUMNCLICK(column); });
}

// The holder is a splitter child with the optional label above the view and 2 pixels between them;
// the new label is written through `label` into the constructor's field.
QWidget* MyExplorer::pane(QWidget* view, QLabel** label) {
    auto* holder = new QWidget(splitter_);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (label != nullptr) {
        *label = new QLabel(holder);
        layout->addWidget(*label);
    }
    view->setParent(holder);
    layout->addWidget(view);
    return holder;
}

// An unknown pane number also answers nullptr.
QLabel* MyExplorer::PaneLabel(int pane) const {
    return pane == TreePane ? treeLabel_ : pane == ListPane ? listLabel_ : nullptr;
}

// Pane 1 is splitter widget 0 and pane 2 widget 1; any other number answers an invalid QSize.
QSize MyExplorer::GetPaneSize(int pane) const {
    QWidget* holder = pane == TreePane   ? splitter_->widget(0)
                      : pane == ListPane ? splitter_->widget(1)
                                         : nullptr;
    return holder != nullptr ? holder->size() : QSize();
}

// Only the width counts. The named pane gets the wanted width, never below 0, and the other pane
// the rest of the current total, never below 0: for sizes {200, 600} and a tree width of 300 the
// splitter gets {300, 500}; a width of 900 gives {900, 0}.
void MyExplorer::SetPaneSize(const QSize& size, int pane) {
    if (pane != TreePane && pane != ListPane) {
        return;
    }
    QList<int> sizes = splitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int wanted = qBound(0, size.width(), qMax(total, size.width()));
    if (pane == TreePane) {
        sizes = {wanted, qMax(0, total - wanted)};
    } else {
        sizes = {qMax(0, total - wanted), wanted};
    }
    splitter_->setSizes(sizes);
}

void MyExplorer::Show(int showState) {
    if (showState == ShowCentered) {
        Center();
    }
    show();
}

void MyExplorer::Center() {
    tessarin::gui::centreWindow(this);
}

void MyExplorer::TREEVIEWSELECTIONCHANGED(const QModelIndex&, const QModelIndex&) {}
void MyExplorer::TREEVIEWMOUSEBUTTONDOWN(const QModelIndex&) {}
void MyExplorer::TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex&) {}
void MyExplorer::LISTVIEWMOUSEBUTTONDOWN(int) {}
void MyExplorer::LISTVIEWMOUSEBUTTONDOUBLECLICK(int) {}
void MyExplorer::LISTVIEWCOLUMNCLICK(int) {}

void MyExplorer::MOUSEDRAG(const QPoint& position) {
    ShowDragImage(position);
}

// Returning true consumes the event, so the view never sees it; key presses from any filtered
// widget are checked for Enter.
bool MyExplorer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport() && treeMouseEvent(event)) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && enterKeyOpens(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Keypad Enter carries the keypad modifier, so that one is ignored; any other modifier leaves the
// key alone. Without a current item the answer is false and the view handles the key as usual.
bool MyExplorer::enterKeyOpens(QObject* watched, const QKeyEvent& key) {
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
        (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    if (watched == tree_) {
        if (!tree_->currentIndex().isValid()) {
            return false;
        }
        TREEVIEWMOUSEBUTTONDOUBLECLICK(tree_->currentIndex());
        return true;
    }
    if (watched == list_->DetailsView() || watched == list_->IconView()) {
        const QModelIndex current = static_cast<QAbstractItemView*>(watched)->currentIndex();
        if (!current.isValid()) {
            return false;
        }
        LISTVIEWMOUSEBUTTONDOUBLECLICK(current.row());
        return true;
    }
    return false;
}

bool MyExplorer::treeMouseEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left press arms a drag; the press itself still reaches the view, so selection
        // works as usual.
        if (mouse->button() == Qt::LeftButton) {
            pressPosition_ = mouse->position().toPoint();
            pressedNode_ = tree_->indexAt(pressPosition_);
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint position = mouse->position().toPoint();
        // A drag starts while the left button is held over a pressed node once the pointer is at
        // least the start distance away: with a distance of 10, a press at (5,5) and a move to
        // (12,8) give 7 + 3 = 10 and start it.
        if (!TreeDragging()) {
            if (!mouse->buttons().testFlag(Qt::LeftButton) || !pressedNode_.isValid() ||
                (position - pressPosition_).manhattanLength() < QApplication::startDragDistance()) {
                return false;
            }
            beginTreeDrag(position);
        }
        // The view does not see the moves of a drag, so they select nothing.
        MOUSEDRAG(tree_->viewport()->mapTo(this, position));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The pressed node is forgotten on every release, so a later move without a new press
        // cannot start a drag.
        pressedNode_ = QPersistentModelIndex();
        // The view sees the release, so that it ends its own press; on
        // another node than the pressed one that changes nothing.
        if (TreeDragging()) {
            endTreeDrag();
        }
        return false;
    default:
        return false;
    }
}

namespace {

// The node's icon and text on a clear ground. A grab of the view would carry
// the selection's colour over the node under the image.
QPixmap nodeImage(const QTreeView& tree, const QModelIndex& node, const QSize& size) {
    // The pixmap has the screen's device pixels, so it stays sharp at a ratio above 1.
    const qreal ratio = tree.devicePixelRatioF();
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QVariant decoration = node.data(Qt::DecorationRole);
    // The decoration role may hold a pixmap or an icon; both are drawn as an icon.
    const QIcon icon = decoration.typeId() == QMetaType::QPixmap ? QIcon(decoration.value<QPixmap>())
                                                                 : decoration.value<QIcon>();
    int textLeft = 0;
    if (!icon.isNull()) {
        // As large as the tree draws it.
        QSize side = tree.iconSize();
        if (!side.isValid()) {
            const int small = tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
            side = QSize(small, small);
        }
        // The icon stays within the node and is centred vertically: for a 100 by 20 node and a 16
        // pixel icon it sits at y 2, and the text starts at x 20 and is 80 pixels wide.
        side = side.boundedTo(size);
        icon.paint(&painter, QRect(QPoint(0, (size.height() - side.height()) / 2), side));
        textLeft = side.width() + 4;
    }
    const QVariant font = node.data(Qt::FontRole);
    painter.setFont(font.isValid() ? font.value<QFont>() : tree.font());
    painter.setPen(tree.palette().color(QPalette::Text));
    painter.drawText(QRect(textLeft, 0, size.width() - textLeft, size.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, node.data(Qt::DisplayRole).toString());
    return image;
}

} // namespace

// Keeps the pointer's offset within the node, so the image does not jump: a node at (0, 40)
// pressed at (30, 48) gives the offset (30, 8), and a pointer at (50, 100) in the viewport then
// puts the image at (20, 92).
void MyExplorer::beginTreeDrag(const QPoint& position) {
    const QRect nodeRect = tree_->visualRect(pressedNode_);
    grabOffset_ = pressPosition_ - nodeRect.topLeft();
    dragImage_ = new QLabel(tree_->viewport());
    dragImage_->setObjectName(QStringLiteral("DragImage"));
    // Mouse events pass through the image, so the moves still reach the viewport and this filter.
    dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragImage_->setPixmap(nodeImage(*tree_, pressedNode_, nodeRect.size()));
    dragImage_->resize(nodeRect.size());
    // Faint, so that the node under it stays readable.
    auto* faint = new QGraphicsOpacityEffect(dragImage_);
    faint->setOpacity(0.6);
    dragImage_->setGraphicsEffect(faint);
    // Positions travel in explorer coordinates, as MOUSEDRAG receives them, and ShowDragImage maps
    // them back to the viewport.
    ShowDragImage(tree_->viewport()->mapTo(this, position));
}

// Deleting the image is what ends TreeDragging; clearing the highlight returns the delegate to
// normal selection drawing.
void MyExplorer::endTreeDrag() {
    delete dragImage_;
    dragImage_ = nullptr;
    SetDropHighlight(QModelIndex());
}

// Hides without deleting, so the drag goes on and the next ShowDragImage shows the image again.
void MyExplorer::HideDragImage() {
    if (dragImage_ != nullptr) {
        dragImage_->hide();
    }
}

// Outside a drag there is no image and nothing happens; raise keeps the image above the viewport's
// other children.
void MyExplorer::ShowDragImage(const QPoint& position) {
    if (dragImage_ == nullptr) {
        return;
    }
    dragImage_->move(tree_->viewport()->mapFrom(this, position) - grabOffset_);
    dragImage_->show();
    dragImage_->raise();
}

// An unchanged target causes no repaint; a changed one repaints the whole viewport, since both the
// old and the new node change how they look.
void MyExplorer::SetDropHighlight(const QModelIndex& node) {
    if (QPersistentModelIndex(node) == dropHighlight_) {
        return;
    }
    dropHighlight_ = QPersistentModelIndex(node);
    tree_->viewport()->update();
}

} // namespace tessarin::fennick
