#pragma once
// The state of the running stand-in that its automation objects, its DDE
// service and its window share: the release, system variables, profiles,
// loaded ARX modules and menu groups, the open drawings and the active one,
// and the queue of commands that run from the event loop.
#include "call_gate.h"
#include "command_queue.h"
#include "profile_store.h"
#include "release.h"
#include "system_variables.h"

#include "cad_document.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace tessarin::cadhost {

class Drawing;

class CadSession : public QObject {
    Q_OBJECT
public:
    CadSession(Release release, CallGate& gate, ProfileStore& profiles, QObject* parent = nullptr);

    Release release() const { return release_; }
    CallGate& gate() { return gate_; }
    Journal& journal() { return gate_.journal(); }
    SystemVariables& variables() { return variables_; }
    ProfileStore& profiles() { return profiles_; }
    CommandQueue& commands() { return commands_; }

    // The text AutoCAD Map's (map_version) gives.
    QString mapVersion() const;

    QStringList arxModules() const { return arx_; }
    // Loading records the module; no code is loaded. False when it is loaded already.
    bool loadArx(const QString& module);
    bool unloadArx(const QString& module);
    QStringList menuGroups() const { return menuGroups_; }
    void setMenuGroups(const QStringList& groups) { menuGroups_ = groups; }

    const QList<CadDocument*>& documents() const { return documents_; }
    CadDocument* activeDocument() const { return active_; }
    // A new drawing "DrawingN.dwg" that becomes the active one.
    CadDocument* addDocument(const Drawing& drawing);
    void activate(CadDocument* document);
    // The next unsaved drawing's name.
    QString nextDrawingName();

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // "AutoCAD Map - [<full file name>]" of the active drawing.
    QString caption() const;

    void requestRaise() { emit raiseRequested(); }
    void requestZoomExtents() { emit zoomExtentsRequested(); }
    void requestQuit();
    void noteDrawingChanged() { emit drawingChanged(); }

signals:
    void activeDocumentChanged();
    void drawingChanged();
    void visibilityChanged(bool visible);
    void raiseRequested();
    void zoomExtentsRequested();

private:
    Release release_;
    CallGate& gate_;
    ProfileStore& profiles_;
    SystemVariables variables_;
    CommandQueue commands_;
    QStringList arx_;
    QStringList menuGroups_{QStringLiteral("ACAD")};
    QList<CadDocument*> documents_;
    QPointer<CadDocument> active_;
    int drawingNumber_ = 0;
    bool visible_ = false;
};

} // namespace tessarin::cadhost
