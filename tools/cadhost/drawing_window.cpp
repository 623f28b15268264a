/*
 * A Qt widget that follows CadSession's signals. Document and drawing changes retitle and repaint
 * the window; zoom requests repaint it; visibility and raise signals show, hide or maximise it.
 * The hatch patterns are reloaded from the support path at each retitle and kept for painting.
 */
#include "drawing_window.h"

#include "cad_document.h"
#include "cad_session.h"
#include "drawing_painter.h"

#include <QCloseEvent>
#include <QPainter>

namespace tessarin::cadhost {

DrawingWindow::DrawingWindow(CadSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    resize(800, 600);
    updateTitle();
    connect(&session_, &CadSession::activeDocumentChanged, this, [this] {
        updateTitle();
        update();
    });
    connect(&session_, &CadSession::drawingChanged, this, [this] {
        updateTitle();
        update();
    });
    // Painting always shows the extents, so a zoom request only needs a repaint.
    connect(&session_, &CadSession::zoomExtentsRequested, this, qOverload<>(&QWidget::update));
    connect(&session_, &CadSession::visibilityChanged, this, &DrawingWindow::showOrHide);
    connect(&session_, &CadSession::raiseRequested, this, &DrawingWindow::raiseMaximised);
}

void DrawingWindow::updateTitle() {
    setWindowTitle(session_.caption());
    // The support path may have changed since the last drawing change.
    patterns_ = HatchPatterns::onSupportPath(session_.profiles().setting(ProfileStore::Setting::SupportPath));
}

void DrawingWindow::showOrHide(bool visible) {
    setVisible(visible);
}

void DrawingWindow::raiseMaximised() {
    showMaximized();
    raise();
    activateWindow();
}

void DrawingWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CadDocument* document = session_.activeDocument();
    if (!document) {
        // With no active document the window shows black, not the painter's dark background.
        painter.fillRect(rect(), Qt::black);
        return;
    }
    DrawingPainter(document->drawing(), patterns_).paint(painter, rect());
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
    // The close is accepted, and the session is asked to end the program.
    event->accept();
    session_.requestQuit();
}

} // namespace tessarin::cadhost
