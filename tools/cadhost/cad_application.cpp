/*
 * Implements the Application object over a shared CadSession. Each member first passes the
 * session's call gate with its object and member name, and answers an empty value when the gate
 * refuses. Otherwise it reads or changes session state, and failures reach the client through
 * AutomationServer::raise followed by an empty return. Documents and Preferences are child objects
 * made once in the constructor and handed out on every call. ActiveDocument answers whichever
 * document the session holds active at that moment.
 */
#include "cad_application.h"

#include "automation_errors.h"
#include "cad_document.h"
#include "cad_documents.h"
#include "cad_preferences.h"
#include "cad_session.h"
#include "ipc/automation_server.h"

#include <QFileInfo>

namespace tessarin::cadhost {

namespace {

const QString applicationObject = QStringLiteral("Application");

} // namespace

CadApplication::CadApplication(CadSession& session, QObject* parent)
    : QObject(parent), session_(session), documents_(new CadDocuments(session, this)),
      preferences_(new CadPreferences(session, this)) {}

QObject* CadApplication::ActiveDocument() {
    if (!session_.gate().enterGet(applicationObject, QStringLiteral("ActiveDocument")))
        return nullptr;
    return session_.activeDocument();
}

QObject* CadApplication::Documents() {
    if (!session_.gate().enterGet(applicationObject, QStringLiteral("Documents")))
        return nullptr;
    // Documents exists only on release 15. Any other release answers the unknown-member error,
    // just as for a member its client does not have.
    if (session_.release() != Release::R15) {
        ipc::AutomationServer::raise(unknownMember(QStringLiteral("Documents")));
        return nullptr;
    }
    return documents_;
}

QObject* CadApplication::Preferences() {
    if (!session_.gate().enterGet(applicationObject, QStringLiteral("Preferences")))
        return nullptr;
    return preferences_;
}

QString CadApplication::Caption() {
    if (!session_.gate().enterGet(applicationObject, QStringLiteral("Caption")))
        return {};
    return session_.caption();
}

QString CadApplication::Version() {
    if (!session_.gate().enterGet(applicationObject, QStringLiteral("Version")))
        return {};
    return acadVer(session_.release());
}

void CadApplication::LoadArx(const QString& module) {
    if (!session_.gate().enterCall(applicationObject, QStringLiteral("LoadArx"), {module}))
        return;
    // A module named with a folder must be there; nothing of it is loaded.
    const bool namesFile = module.contains(QLatin1Char('/')) || module.contains(QLatin1Char('\\'));
    if (module.trimmed().isEmpty() || (namesFile && !QFileInfo(module).isFile())) {
        ipc::AutomationServer::raise(cadError(QStringLiteral("ARX-Anwendung nicht gefunden: ") + module));
        return;
    }
    // A false from the session's loadArx is reported as the module being loaded already.
    if (!session_.loadArx(module))
        ipc::AutomationServer::raise(cadError(QStringLiteral("ARX-Anwendung bereits geladen: ") + module));
}

void CadApplication::UnloadArx(const QString& module) {
    if (!session_.gate().enterCall(applicationObject, QStringLiteral("UnloadArx"), {module}))
        return;
    if (!session_.unloadArx(module))
        ipc::AutomationServer::raise(cadError(QStringLiteral("ARX-Anwendung nicht geladen: ") + module));
}

// Answers the module names as a list, which tessarin-auto prints one name per line.
QVariant CadApplication::ListArx() {
    if (!session_.gate().enterCall(applicationObject, QStringLiteral("ListArx")))
        return {};
    QVariantList modules;
    for (const QString& module : session_.arxModules())
        modules << module;
    return modules;
}

void CadApplication::Quit() {
    if (!session_.gate().enterCall(applicationObject, QStringLiteral("Quit")))
        return;
    // Quit only asks the session to end and returns from the call normally.
    session_.requestQuit();
}

void CadApplication::Raise() {
    if (!session_.gate().enterCall(applicationObject, QStringLiteral("Raise")))
        return;
    session_.setVisible(true);
    session_.requestRaise();
}

bool CadApplication::visible() {
    if (!session_.gate().enterGet(applicationObject, QStringLiteral("Visible")))
        return false;
    return session_.isVisible();
}

void CadApplication::setVisible(bool visible) {
    // This is the WRITE side of the Visible property. A put passes the gate through enterPut with
    // the new value.
    if (!session_.gate().enterPut(applicationObject, QStringLiteral("Visible"), visible))
        return;
    session_.setVisible(visible);
}

} // namespace tessarin::cadhost
