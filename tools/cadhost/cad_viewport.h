#pragma once
// AutoCAD's Viewport object of a document: the view that ZoomExtents fits.
#include <QObject>

namespace tessarin::cadhost {

class CadSession;
class CadDocument;

class CadViewport : public QObject {
    Q_OBJECT
public:
    CadViewport(CadSession& session, CadDocument& document);

    Q_INVOKABLE void ZoomExtents();

private:
    CadSession& session_;
    CadDocument& document_;
};

} // namespace tessarin::cadhost
