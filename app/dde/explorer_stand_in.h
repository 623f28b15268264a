#pragma once
// STAND-IN for the designation explorer WEXPLFSTOP until that window is
// built: an empty always-on-top window that the CAD-side module shows and
// hides through the DDE service. It has the members the service uses, and
// like the real one it ends when the user closes it.
#include <QPointer>
#include <QWidget>

#include "catalogue/db_festsetz.h"

namespace tessarin::dde {

class ExplorerStandIn : public QWidget {
    Q_OBJECT

public:
    explicit ExplorerStandIn(dbFestsetz* catalogue);

    void SHOW();
    void HIDE() { hide(); }
    bool VISIBLE() const { return isVisible(); }
    // Empty once the window was closed.
    QString CAPTION() const { return windowTitle(); }
    void INITDATA(dbFestsetz* catalogue) { catalogue_ = catalogue; }
    dbFestsetz* catalogue() const { return catalogue_; }

private:
    QPointer<dbFestsetz> catalogue_;
};

// The server's one explorer: created on demand, forgotten when it ends.
class ExplorerSlot {
public:
    explicit ExplorerSlot(QPointer<dbFestsetz>* catalogue) : catalogue_(catalogue) {}

    ExplorerStandIn* current() const { return explorer_; }
    // The explorer, made anew when there is none or it was closed.
    ExplorerStandIn* ensure();
    void forget() { explorer_ = nullptr; }
    // Closes and destroys the explorer.
    void destroy();

private:
    QPointer<dbFestsetz>* catalogue_;
    QPointer<ExplorerStandIn> explorer_;
};

} // namespace tessarin::dde
