/*
 * Keeps the installed makers in function-local statics, which start empty, and routes the making
 * of project windows and documents through them. projectDocument makes a window's document only
 * once: the object it makes is named ACTIVEDOCUMENT and is found by that name as a direct child on
 * later calls.
 */
#include "base/project_window_seam.h"

#include "gui/message_service.h"

#include <QWidget>

namespace tessarin::base {

namespace {

ProjectWindowMaker& installedMaker() {
    static ProjectWindowMaker maker;
    return maker;
}

ProjectDocumentMaker& installedDocumentMaker() {
    static ProjectDocumentMaker maker;
    return maker;
}

// The name under which a window keeps its document object.
const QString kDocumentName = QStringLiteral("ACTIVEDOCUMENT");

} // namespace

void setProjectDocumentMaker(ProjectDocumentMaker maker) {
    installedDocumentMaker() = std::move(maker);
}

QObject* projectDocument(QWidget* projectWindow) {
    if (projectWindow == nullptr) {
        return nullptr;
    }
    // Only direct children count, so an object of that name nested deeper is not reused.
    if (auto* document = projectWindow->findChild<QObject*>(kDocumentName, Qt::FindDirectChildrenOnly)) {
        return document;
    }
    const ProjectDocumentMaker& maker = installedDocumentMaker();
    QObject* document = maker ? maker(projectWindow) : nullptr;
    // With no maker, or a maker that returns null, the window itself answers and is not renamed,
    // so the maker is asked again on the next call.
    if (document == nullptr) {
        return projectWindow;
    }
    document->setObjectName(kDocumentName);
    return document;
}

void setProjectWindowMaker(ProjectWindowMaker maker) {
    installedMaker() = std::move(maker);
}

QWidget* makeProjectWindow(QWidget* owner, const ProjectWindowRequest& request) {
    const ProjectWindowMaker& maker = installedMaker();
    if (maker) {
        return maker(owner, request);
    }
    gui::MessageService::instance().warning(QStringLiteral("Projekt laden"),
                                            QStringLiteral("Das Projektfenster ist nicht verfügbar."),
                                            QMessageBox::Ok, QMessageBox::NoButton, owner);
    return nullptr;
}

} // namespace tessarin::base
