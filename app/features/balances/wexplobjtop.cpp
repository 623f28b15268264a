#include "balances/wexplobjtop.h"

#include "balances/balance_icons.h"
#include "balances/object_tree.h"
#include "balances/shared/object_zoom.h"
#include "gui/window_placement.h"

#include <QHeaderView>

namespace tessarin::balances {

WEXPLOBJTOP::WEXPLOBJTOP(QWidget* owner, const QString& folder, const QString& name)
    : tessarin::fennick::MyExplorer(owner, false) {
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Kardune-Objekte"));
    resize(300, 500);
    // The explorer shows the tree alone: its list pane's holder goes too, so
    // no empty strip stays beside the tree.
    ListView()->parentWidget()->hide();
    TreeView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView()->setHeaderHidden(true);
    // Object texts are long; they scroll sideways instead of being cut off.
    TreeView()->header()->setStretchLastSection(false);
    TreeView()->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    INITDATA(folder, name);
}

WEXPLOBJTOP::~WEXPLOBJTOP() {
    setWindowTitle(QString());
    currentKey_.clear();
}

void WEXPLOBJTOP::INITDATA(const QString& folder, const QString& name) {
    fillObjectTree(*TreeModel(), folder, name);
    TreeView()->expand(TreeModel()->index(0, 0));
}

void WEXPLOBJTOP::SHOW() {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The origin is the frame's corner: the title bar opens on the screen.
    // Placed again once shown, when the window manager's frame is known.
    tessarin::gui::placeFrameAt(this, keptOrigin_);
    Show();
    tessarin::gui::placeFrameAt(this, keptOrigin_);
    visible_ = true;
}

void WEXPLOBJTOP::HIDE() {
    keptOrigin_ = frameGeometry().topLeft();
    hide();
}

void WEXPLOBJTOP::AUSBLENDEN() {
    HIDE();
    visible_ = false;
}

void WEXPLOBJTOP::TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex& previous) {
    tessarin::fennick::MyExplorer::TREEVIEWSELECTIONCHANGED(current, previous);
    if (!current.isValid())
        return;
    currentKey_ = current.data(ItemKeyRole).toString();
    const QString objectId = current.data(ObjectIdRole).toString();
    if (!objectId.isEmpty())
        zoomToObject(objectId);
}

} // namespace tessarin::balances
