#pragma once
// A modal selection dialog: either from a list of texts (AUSWAHL answers the
// chosen text, "" on cancel) or from the records of a data server shown in the
// given columns (NRECNO answers the chosen record number, 0 when nothing was
// chosen). A double click chooses like OK.
#include "binding/server_table_model.h"
#include "fennick/fennick_export.h"
#include "fennick/item_tree_model.h"
#include "fennick/my_dialog_window.h"

#include <QListView>
#include <QPointer>
#include <QStringList>
#include <QTableView>

namespace tessarin::fennick {

class FENNICK_EXPORT wdlgAuswahl : public MyDialogWindow {
    Q_OBJECT
public:
    wdlgAuswahl(QWidget* owner, const QString& title, const QStringList& texts);
    wdlgAuswahl(QWidget* owner, const QString& title, harrowin::dbGeneralDBServer* server,
                const QStringList& columns);

    QString AUSWAHL() const { return choice_; }
    long NRECNO() const { return recno_; }

    // Wide enough for the columns of the records.
    QSize sizeHint() const override;

    QListView* TextList() const { return list_; }
    QTableView* RecordTable() const { return table_; }

    Q_INVOKABLE void PBOK();
    Q_INVOKABLE void PBABBRECHEN();

private:
    void buildFrame(QWidget* chooser, const QString& title);

    QListView* list_ = nullptr;
    ItemTreeModel* texts_ = nullptr;
    QTableView* table_ = nullptr;
    QPointer<tessarin::binding::ServerTableModel> model_;
    QString choice_;
    long recno_ = 0;
};

} // namespace tessarin::fennick
