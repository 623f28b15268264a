#pragma once
// WEXPLOBJTOP: the object explorer, a small window above all others that
// lists a drawing's balance objects (areas, lines, points) as a tree.
// Selecting an object zooms the CAD program to it. The project window makes
// a new one for every request of the CAD-side module.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_explorer.h"

#include <QPoint>

namespace tessarin::balances {

class TESSARIN_APP_FEATURES_EXPORT WEXPLOBJTOP : public tessarin::fennick::MyExplorer {
    Q_OBJECT
    Q_PROPERTY(bool VISIBLE READ VISIBLE)

public:
    // Hidden, with the tree of the balance `name` in `folder` built.
    WEXPLOBJTOP(QWidget* owner, const QString& folder, const QString& name);
    ~WEXPLOBJTOP() override;

    Q_INVOKABLE void INITDATA(const QString& folder, const QString& name);
    // Shown on top at the kept place.
    Q_INVOKABLE void SHOW();
    // Hidden; the place is kept for the next SHOW.
    Q_INVOKABLE void HIDE();
    Q_INVOKABLE void AUSBLENDEN();
    bool VISIBLE() const { return visible_; }
    // The key of the item last selected; "" for none.
    const QString& currentItem() const { return currentKey_; }

    void TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QPoint keptOrigin_{10, 10};
    QString currentKey_;
    bool visible_ = false;
};

} // namespace tessarin::balances
