#pragma once
// A balance page of the balance window: the list of one balance table, one
// row per drawing object, with "&Zeigen..." (zoom the CAD program to the
// selected object), "&Kopieren..." (the balance on the clipboard),
// "&Drucken..." and the spreadsheet export that the window starts. The
// kind chooses the columns and texts; the page shows the rows the window read
// from the table it is bound to. The line and quantity pages own their table
// and close it when they go.
#include "balances/shared/balance_kind.h"
#include "balances/shared/balance_report.h"
#include "balances/shared/balance_rows.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_wdta_fl_bil_table.h"

#include <QPointer>

namespace tessarin::balances {

class BalanceListModel;
class WDTAFLBIL;

class TESSARIN_APP_FEATURES_EXPORT WDTAFLBILTABLE : public tessarin::fennick::MyDataWindow,
                                                    protected Ui::WDTAFLBILTABLE_PX {
    Q_OBJECT

public:
    WDTAFLBILTABLE(WDTAFLBIL* owner, int id, harrowin::dbGeneralDBServer* server, BalanceRows balance,
                   BalanceKind kind = BalanceKind::FLAECHEN);

    Q_INVOKABLE void PBZEIGEN();
    Q_INVOKABLE void PBKOPIEREN(bool showMessage = true);
    // The print preview of the balance; nothing when the installation has
    // no report file for it.
    Q_INVOKABLE void PBDRUCKEN();
    // Writes the page's worksheet into the balance window's running export.
    Q_INVOKABLE void PBEXCEL();
    Q_INVOKABLE void CHKPBZEIGEN();
    Q_INVOKABLE void AUTOSIZE();

    // Wide enough that every column of the list is seen whole.
    QSize sizeHint() const override;

    // A click in the list on that row (-1: on no row).
    void LISTVIEWMOUSEBUTTONDOWN(int row);

    QString selectedId() const { return selectedId_; }
    // The printed form of the page's balance.
    BalanceReport report() const;
    BalanceListModel* listModel() const { return model_; }
    BalanceKind kind() const { return kind_; }

protected:
    harrowin::dbGeneralDBServer* table() const { return table_; }

private:
    void buildListViewColumns();
    bool quickZoomInEffect() const;

    QPointer<WDTAFLBIL> owner_;
    QPointer<harrowin::dbGeneralDBServer> table_;
    BalanceKind kind_;
    BalanceListModel* model_;
    QString selectedId_;
};

// The pages of the line and of the quantity balance: their table is theirs to
// close.
class SiblingBalancePage : public WDTAFLBILTABLE {
    Q_OBJECT

public:
    using WDTAFLBILTABLE::WDTAFLBILTABLE;
    ~SiblingBalancePage() override;
};

class WDTALINEBILTABLE : public SiblingBalancePage {
    Q_OBJECT

public:
    WDTALINEBILTABLE(WDTAFLBIL* owner, int id, harrowin::dbGeneralDBServer* server, BalanceRows balance);
};

class WDTAMENGBILTABLE : public SiblingBalancePage {
    Q_OBJECT

public:
    WDTAMENGBILTABLE(WDTAFLBIL* owner, int id, harrowin::dbGeneralDBServer* server, BalanceRows balance);
};

} // namespace tessarin::balances
