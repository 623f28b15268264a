#pragma once
// WEXPLFSTOP: the designation explorer, a small window that stays on top
// and shows the current profile's catalogue as a tree of chapters, groups
// and designations. A double click on a designation, or "&Zeichnen" in its
// context menu, has the CAD program draw it. It belongs to the DDE service
// "VKRX", which shows and hides it for the CAD-side module, refills it when
// the catalogue changes and is told when the user closes it.
#include "catalogue/db_festsetz.h"
#include "dde/designation_explorer.h"
#include "features/tessarin_app_features_export.h"

#include <QMenu>
#include <QPointer>

namespace tessarin::dde {
class VKRX_DDESERVER;
}

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WEXPLFSTOP : public tessarin::dde::DesignationExplorer {
    Q_OBJECT
public:
    // Hidden, the tree filled; `catalogue` is shared with the DDE service.
    WEXPLFSTOP(QWidget* owner, catalogue::dbFestsetz* catalogue, dde::VKRX_DDESERVER* ddeServer);
    ~WEXPLFSTOP() override;

    // Rebuilds the tree. `catalogue` replaces the kept one only when that
    // one is gone or closed.
    Q_INVOKABLE void INITDATA(catalogue::dbFestsetz* catalogue = nullptr) override;
    // Shown on top at its own place, visible flag set.
    Q_INVOKABLE void SHOW() override;
    // Hidden, visible flag cleared ("&Ausblenden").
    Q_INVOKABLE void AUSBLENDEN() override;
    bool VISIBLE() const override { return visible_; }
    // Sends the drawing command of the current item ("&Zeichnen").
    Q_INVOKABLE void ACADCMD();
    // Opens the designation editor through the main window ("&Objektverwaltung...").
    Q_INVOKABLE void SHOWOBJEKTVERWALTUNG();

    void TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex& previous) override;
    void TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item) override;

    QMenu* contextMenu() const { return menu_; }
    QAction* drawAction() const;
    // The key of the item last selected or double-clicked; "" for none.
    const QString& currentItem() const { return currentKey_; }
    catalogue::dbFestsetz* catalogue() const override { return catalogue_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildContextMenu();
    // Empties the caption and tells the DDE service; once.
    void DESTROY();

    QPointer<catalogue::dbFestsetz> catalogue_;
    QPointer<dde::VKRX_DDESERVER> ddeServer_;
    QString currentKey_;
    QMenu* menu_ = nullptr;
    bool visible_ = false;
    bool destroyed_ = false;
};

// Lets the DDE service make its designation explorers as WEXPLFSTOP.
TESSARIN_APP_FEATURES_EXPORT void installDesignationExplorerMaker();

} // namespace tessarin::editor
