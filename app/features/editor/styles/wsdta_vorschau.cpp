/*
 * Builds the preview placeholder from its form. When it is given a control to replace, it takes
 * that control's slot in the parent's layout, or else only its geometry.
 */
#include "editor/styles/wsdta_vorschau.h"

#include "gui/command_dispatch.h"

#include <QLayout>

namespace tessarin::editor {

WSDTA_VORSCHAU::WSDTA_VORSCHAU(QWidget* owner, QWidget* inPlaceOf) : QFrame(owner), owner_(owner) {
    setupUi(this);
    if (!inPlaceOf)
        return;
    setParent(inPlaceOf->parentWidget());
    QLayout* layout = inPlaceOf->parentWidget() ? inPlaceOf->parentWidget()->layout() : nullptr;
    // replaceWidget fails when inPlaceOf is not in that layout, so the frame only copies its
    // position and size.
    if (!layout || !layout->replaceWidget(inPlaceOf, this))
        setGeometry(inPlaceOf->geometry());
    inPlaceOf->hide();
}

void WSDTA_VORSCHAU::mouseDoubleClickEvent(QMouseEvent*) {
    if (owner_)
        tessarin::gui::dispatchCommand(owner_, QStringLiteral("PB_BEARBEITEN"));
}

} // namespace tessarin::editor
