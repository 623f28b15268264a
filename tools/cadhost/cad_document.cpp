/*
 * Implements the Document object for one drawing. Automation members pass the session's call gate
 * first and raise "AutoCAD" errors through AutomationServer::raise. The add methods and setFile
 * serve other host code directly. Every change to the drawing or its file ends in changed(), which
 * tells the session only when this document is the active one. SaveAs, Open and New go through
 * DrawingFiles and keep drawing_, name_ and path_ in step.
 */
#include "cad_document.h"

#include "automation_errors.h"
#include "cad_session.h"
#include "cad_viewport.h"
#include "drawing_files.h"
#include "hatch_patterns.h"
#include "ipc/automation_server.h"

#include <QFileInfo>

namespace tessarin::cadhost {

namespace {

const QString documentObject = QStringLiteral("Document");

} // namespace

CadDocument::CadDocument(CadSession& session, Drawing drawing, QString name, QObject* parent)
    : QObject(parent), session_(session), drawing_(std::move(drawing)), name_(std::move(name)),
      viewport_(new CadViewport(session, *this)) {}

// The name follows the last path component, so "/plans/lot.dwg" gives the name "lot.dwg".
void CadDocument::setFile(const QString& path) {
    path_ = path;
    name_ = QFileInfo(path).fileName();
    changed();
}

void CadDocument::changed() {
    // Changes to a document that is not active leave the session's notice untouched.
    if (session_.activeDocument() == this)
        session_.noteDrawingChanged();
}

void CadDocument::addPolyline(const Polyline& line) {
    drawing_.polylines << line;
    changed();
}

void CadDocument::addCircle(const Circle& circle) {
    drawing_.circles << circle;
    changed();
}

void CadDocument::addHatchOverAll(const Hatch& hatch) {
    drawing_.hatches << drawing_.hatchOverAll(hatch);
    changed();
}

QString CadDocument::Name() {
    if (!session_.gate().enterGet(documentObject, QStringLiteral("Name")))
        return {};
    return name_;
}

QString CadDocument::FullName() {
    if (!session_.gate().enterGet(documentObject, QStringLiteral("FullName")))
        return {};
    return path_;
}

QVariant CadDocument::GetVariable(const QString& name) {
    if (!session_.gate().enterCall(documentObject, QStringLiteral("GetVariable"), {name}))
        return {};
    const std::optional<QVariant> value = session_.variables().value(name);
    // An unknown variable name raises an error instead of returning an empty value.
    if (!value) {
        ipc::AutomationServer::raise(cadError(QStringLiteral("Systemvariable unbekannt: ") + name));
        return {};
    }
    return *value;
}

void CadDocument::SetVariable(const QString& name, const QVariant& value) {
    if (!session_.gate().enterCall(documentObject, QStringLiteral("SetVariable"), {name, value}))
        return;
    // Each outcome of the set has its own message, and Ok returns without raising.
    switch (session_.variables().set(name, value)) {
    case SystemVariables::SetResult::Ok:
        return;
    case SystemVariables::SetResult::Unknown:
        ipc::AutomationServer::raise(cadError(QStringLiteral("Systemvariable unbekannt: ") + name));
        return;
    case SystemVariables::SetResult::ReadOnly:
        ipc::AutomationServer::raise(cadError(QStringLiteral("Systemvariable schreibgeschützt: ") + name));
        return;
    case SystemVariables::SetResult::WrongType:
        ipc::AutomationServer::raise(cadError(QStringLiteral("Ungültiger Wert für Systemvariable ") + name));
        return;
    }
}

void CadDocument::SendCommand(const QString& command) {
    if (!session_.gate().enterCall(documentObject, QStringLiteral("SendCommand"), {command}))
        return;
    // SendCommand only posts the command. The host sets the gate to run pending commands before
    // each call, so the command takes effect before the next gated member runs.
    session_.commands().post(this, command);
}

void CadDocument::SaveAs(const QString& fileName) {
    if (!session_.gate().enterCall(documentObject, QStringLiteral("SaveAs"), {fileName}))
        return;
    QString error;
    // Hatch patterns are looked up on the profile's support path at the moment of saving, so a
    // changed SupportPath applies to the next SaveAs.
    const HatchPatterns patterns =
        HatchPatterns::onSupportPath(session_.profiles().setting(ProfileStore::Setting::SupportPath));
    // saveAs answers the path it wrote. That path, not the name the client gave, is journaled and
    // becomes this document's file.
    const std::optional<QString> path = DrawingFiles::saveAs(fileName, drawing_, patterns, error);
    if (!path) {
        ipc::AutomationServer::raise(cadError(error));
        return;
    }
    session_.journal().write(QStringLiteral("SAVED ") + Journal::quote(*path));
    setFile(*path);
}

QObject* CadDocument::ActiveViewport() {
    if (!session_.gate().enterGet(documentObject, QStringLiteral("ActiveViewport")))
        return nullptr;
    return viewport_;
}

QObject* CadDocument::Open(const QString& fileName) {
    if (!session_.gate().enterCall(documentObject, QStringLiteral("Open"), {fileName}))
        return nullptr;
    // Open and New exist only on release 14. Other releases answer the unknown-member error, and
    // their clients go through Documents instead.
    if (session_.release() != Release::R14) {
        ipc::AutomationServer::raise(unknownMember(QStringLiteral("Open")));
        return nullptr;
    }
    QString error;
    std::optional<DrawingFiles::Opened> opened = DrawingFiles::open(fileName, error);
    if (!opened) {
        ipc::AutomationServer::raise(cadError(error));
        return nullptr;
    }
    // The opened drawing replaces this document's drawing, and the call answers this same object
    // rather than a new document.
    drawing_ = opened->drawing;
    setFile(opened->path);
    return this;
}

QObject* CadDocument::New(const QString& templateFile) {
    if (!session_.gate().enterCall(documentObject, QStringLiteral("New"), {templateFile}))
        return nullptr;
    if (session_.release() != Release::R14) {
        ipc::AutomationServer::raise(unknownMember(QStringLiteral("New")));
        return nullptr;
    }
    QString error;
    const std::optional<Drawing> drawing = DrawingFiles::startFrom(templateFile, error);
    if (!drawing) {
        ipc::AutomationServer::raise(cadError(error));
        return nullptr;
    }
    // Release 14 replaces the drawing without asking about unsaved changes.
    drawing_ = *drawing;
    // Clearing the path lets fullFileName fall back to the new name that the session hands out.
    path_.clear();
    name_ = session_.nextDrawingName();
    changed();
    return this;
}

} // namespace tessarin::cadhost
