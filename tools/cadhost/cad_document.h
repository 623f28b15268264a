#pragma once
// AutoCAD's Document object: one open drawing. Members as automation
// clients call them (Name, FullName, GetVariable, SetVariable, SendCommand,
// SaveAs, ActiveViewport; on release 14 also Open and New, which replace
// the drawing in this document).
#include "drawing.h"

#include <QObject>
#include <QVariant>

namespace tessarin::cadhost {

class CadSession;
class CadViewport;

class CadDocument : public QObject {
    Q_OBJECT
public:
    CadDocument(CadSession& session, Drawing drawing, QString name, QObject* parent = nullptr);

    const Drawing& drawing() const { return drawing_; }
    // The saved or opened file's full path; the drawing's name while it has no file.
    QString fullFileName() const { return path_.isEmpty() ? name_ : path_; }
    void setFile(const QString& path);

    void addPolyline(const Polyline& line);
    void addCircle(const Circle& circle);
    void addHatchOverAll(const Hatch& hatch);

    Q_INVOKABLE QString Name();
    Q_INVOKABLE QString FullName();
    Q_INVOKABLE QVariant GetVariable(const QString& name);
    Q_INVOKABLE void SetVariable(const QString& name, const QVariant& value);
    Q_INVOKABLE void SendCommand(const QString& command);
    Q_INVOKABLE void SaveAs(const QString& fileName);
    Q_INVOKABLE QObject* ActiveViewport();
    Q_INVOKABLE QObject* Open(const QString& fileName);
    Q_INVOKABLE QObject* New(const QString& templateFile);

private:
    void changed();

    CadSession& session_;
    Drawing drawing_;
    QString name_;
    QString path_;
    CadViewport* viewport_;
};

} // namespace tessarin::cadhost
