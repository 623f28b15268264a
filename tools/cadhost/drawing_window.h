#pragma once
// The stand-in's main window: titled "AutoCAD Map - [<full file name>]"
// after the active drawing, showing its figures at their extents. It is
// shown and hidden through the application's Visible property, brought to
// the front maximised by Raise, and closing it ends the program as closing
// AutoCAD would.
#include "hatch_patterns.h"

#include <QWidget>

namespace tessarin::cadhost {

class CadSession;

class DrawingWindow : public QWidget {
    Q_OBJECT
public:
    explicit DrawingWindow(CadSession& session, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();
    void showOrHide(bool visible);
    void raiseMaximised();

    CadSession& session_;
    HatchPatterns patterns_;
};

} // namespace tessarin::cadhost
