/*
 * Serves a document's Viewport object, which the document owns as its parent. ZoomExtents is
 * journaled for any document but asks the window to zoom only for the active one.
 */
#include "cad_viewport.h"

#include "cad_document.h"
#include "cad_session.h"

namespace tessarin::cadhost {

CadViewport::CadViewport(CadSession& session, CadDocument& document)
    : QObject(&document), session_(session), document_(document) {}

void CadViewport::ZoomExtents() {
    if (!session_.gate().enterCall(QStringLiteral("Viewport"), QStringLiteral("ZoomExtents")))
        return;
    if (session_.activeDocument() == &document_)
        session_.requestZoomExtents();
}

} // namespace tessarin::cadhost
