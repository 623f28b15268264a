#pragma once
// AutoCAD's Application object, the one object an automation client gets
// from CreateObject or GetActiveObject: ActiveDocument, Documents (release
// 15), Preferences, Visible, Caption, Version, LoadArx, UnloadArx, ListArx,
// Quit, and Raise, which shows the main window maximised in front (clients
// call it instead of searching windows by their title).
#include <QObject>
#include <QVariant>

namespace tessarin::cadhost {

class CadSession;
class CadDocuments;
class CadPreferences;

class CadApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
public:
    explicit CadApplication(CadSession& session, QObject* parent = nullptr);

    Q_INVOKABLE QObject* ActiveDocument();
    Q_INVOKABLE QObject* Documents();
    Q_INVOKABLE QObject* Preferences();
    Q_INVOKABLE QString Caption();
    Q_INVOKABLE QString Version();
    Q_INVOKABLE void LoadArx(const QString& module);
    Q_INVOKABLE void UnloadArx(const QString& module);
    Q_INVOKABLE QVariant ListArx();
    Q_INVOKABLE void Quit();
    Q_INVOKABLE void Raise();

    bool visible();
    void setVisible(bool visible);

private:
    CadSession& session_;
    CadDocuments* documents_;
    CadPreferences* preferences_;
};

} // namespace tessarin::cadhost
