#pragma once
// The schema view, first page of the balance window: the drawing's area
// balance folded into the area-balance schema chosen in the box, as a tree
// from the schema's sum over its groups to the areas, each with its square
// metres, and an info line that counts the areas and those the schema does
// not hold. "Drucken..." prints the tree, and the window's spreadsheet
// export writes it as a worksheet. Selecting an area zooms the CAD program
// to it while the window's QuickZoom is in effect. It never changes a table.
#include "balances/schemas/schema_fold.h"
#include "balances/schemas/schema_tree_model.h"
#include "balances/schemas/schema_view_owner.h"
#include "balances/shared/balance_rows.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_wdta_fl_bil_schema.h"

#include <QPointer>

namespace tessarin::catalogue {
class dbFlBil;
}
namespace tessarin::catalogue {
class dbFlBilDef;
}

namespace tessarin::balance_schemas {

class TESSARIN_APP_FEATURES_EXPORT WDTAFLBILSCHEMA : public tessarin::fennick::MyDataWindow,
                                                     private Ui::WDTAFLBILSCHEMA_PX {
    Q_OBJECT

public:
    // A page of `window`, which answers the view's questions as `owner`.
    // Folds the area balance the window read from its area table (it does
    // not change while the window is open) and shows the first schema by
    // name.
    WDTAFLBILSCHEMA(tessarin::fennick::MyDataWindow* window, SchemaViewOwner* owner, int id,
                    tessarin::balances::BalanceRows balance);
    ~WDTAFLBILSCHEMA() override;

    // Fills the box with the schemata by name and shows the schema the
    // schema table stands on (the first one when it stands on none).
    void FILLSCHEMATA();
    // The schema of that entry of the box becomes the one shown.
    void LISTBOXSELECT(int entry);
    // Folds the balance into the current schema: the tree and the info line.
    void BUILDTREEVIEWITEMS();
    // QuickZoom for a newly selected item.
    void TREEVIEWSELECTIONCHANGED(const QModelIndex& current);

    QList<PrintLine> GETPRINTARRAY() const;
    // Writes the print table anew and shows its print preview where the
    // installation holds the report file; a print table that cannot be
    // written is reported and nothing is printed.
    Q_INVOKABLE void PBDRUCKEN();
    // Writes the schema's worksheet into the balance window's running export.
    Q_INVOKABLE void PBEXCEL();

    const SchemaFold& fold() const { return fold_; }
    int schemaNumber() const { return schemaNumber_; }
    QComboBox* schemaBox() const { return CMBSCHEMA; }
    QTreeView* tree() const { return TRVSCHEMA; }
    SchemaTreeModel* treeModel() const { return model_; }
    QString infoLine() const { return FT_FEHLER->text(); }

private:
    QString balanceTitle() const;
    // The owner while its window lives; nullptr once the window goes.
    const SchemaViewOwner* owner() const;

    QPointer<tessarin::fennick::MyDataWindow> window_;
    SchemaViewOwner* owner_;
    tessarin::catalogue::dbFlBil* schemata_;
    tessarin::catalogue::dbFlBilDef* schemaRows_;
    SchemaTreeModel* model_;
    tessarin::balances::BalanceRows balance_;
    SchemaFold fold_;
    int schemaNumber_ = 0;
};

} // namespace tessarin::balance_schemas
