/*
 * Keeps the session state that the automation objects share and turns requests into signals for
 * the window: drawing activation, visibility changes, zoom and raise requests are emitted. ARX
 * loading only records module file names.
 */
#include "cad_session.h"

#include "cad_document.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace tessarin::cadhost {

CadSession::CadSession(Release release, CallGate& gate, ProfileStore& profiles, QObject* parent)
    : QObject(parent), release_(release), gate_(gate), profiles_(profiles), variables_(release),
      commands_(*this) {}

QString CadSession::mapVersion() const {
    return QStringLiteral("Map-Stand-in ") + acadVer(release_);
}

namespace {

// Compares file names only and ignores case, so "/a/Foo.arx" and " foo.ARX " count as the same
// module; the result is -1 when none matches.
qsizetype indexOfModule(const QStringList& modules, const QString& module) {
    const QString name = QFileInfo(module.trimmed()).fileName();
    for (qsizetype i = 0; i < modules.size(); ++i)
        if (modules.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

bool CadSession::loadArx(const QString& module) {
    if (indexOfModule(arx_, module) >= 0)
        return false;
    // Only the bare file name is stored, so arxModules() lists names without folders.
    arx_ << QFileInfo(module.trimmed()).fileName();
    return true;
}

bool CadSession::unloadArx(const QString& module) {
    const qsizetype index = indexOfModule(arx_, module);
    if (index < 0)
        return false;
    arx_.removeAt(index);
    return true;
}

CadDocument* CadSession::addDocument(const Drawing& drawing) {
    // The session is the document's parent and owns it. Numbering starts at Drawing1.dwg, and the
    // counter only ever grows, so no name is handed out twice.
    auto* document = new CadDocument(*this, drawing, nextDrawingName(), this);
    documents_ << document;
    activate(document);
    return document;
}

void CadSession::activate(CadDocument* document) {
    active_ = document;
    emit activeDocumentChanged();
}

QString CadSession::nextDrawingName() {
    return QStringLiteral("Drawing%1.dwg").arg(++drawingNumber_);
}

// No signal is sent when the value is unchanged, so listeners see only real changes.
void CadSession::setVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    emit visibilityChanged(visible);
}

QString CadSession::caption() const {
    const QString file = active_ ? active_->fullFileName() : QString();
    return QStringLiteral("AutoCAD Map - [") + file + QLatin1Char(']');
}

void CadSession::requestQuit() {
    // The answer to the call goes out first; the program ends afterwards.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace tessarin::cadhost
