/*
 * Shows a balance arranged by an area-balance schema. The box lists the schemata by name, each
 * entry carrying its schema number. The chosen schema's rows are folded with the balance into
 * `fold_`, which feeds the tree, the info line, the printout and the Excel sheet. The constructor
 * creates the two schema tables, fills the box and builds the tree. After that, choosing a schema
 * in the box rebuilds the tree, and the destructor closes both tables.
 */
#include "balances/schemas/wdta_fl_bil_schema.h"

#include "balances/schemas/busy_pointer.h"
#include "balances/schemas/schema_print_table.h"
#include "balances/schemas/schema_rows.h"
#include "balances/shared/balance_printout.h"
#include "balances/shared/balance_sibling_path.h"
#include "balances/shared/balance_workbook.h"
#include "balances/shared/object_zoom.h"
#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "gui/message_service.h"

#include <algorithm>

using namespace tessarin::balances;

namespace tessarin::balance_schemas {

WDTAFLBILSCHEMA::WDTAFLBILSCHEMA(tessarin::fennick::MyDataWindow* window, SchemaViewOwner* owner, int id,
                                 BalanceRows balance)
    : tessarin::fennick::MyDataWindow(window, QStringLiteral("wdtaFlBilSchema_PX"), id), window_(window),
      owner_(owner), balance_(std::move(balance)) {
    setupUi(this);
    setWindowTitle(QStringLiteral("MyDataWindow Caption"));
    // Held for the whole constructor, including the first fill of the box and tree.
    const BusyPointer busy;
    if (window != nullptr && window->Server() != nullptr)
        Use(window->Server());
    schemata_ = new tessarin::catalogue::dbFlBil(this);
    // The box lists the schemata in the order set here.
    schemata_->SetOrder(QStringLiteral("FlBilN"));
    schemaRows_ = new tessarin::catalogue::dbFlBilDef(this);
    FT_FEHLER->clear();
    model_ = new SchemaTreeModel(this);
    TRVSCHEMA->setModel(model_);
    TRVSCHEMA->setIconSize(QSize(16, 16));
    FILLSCHEMATA();
    connect(CMBSCHEMA, &QComboBox::activated, this, &WDTAFLBILSCHEMA::LISTBOXSELECT);
    connect(TRVSCHEMA->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { TREEVIEWSELECTIONCHANGED(current); });
}

WDTAFLBILSCHEMA::~WDTAFLBILSCHEMA() {
    // The area table is the balance window's and stays open.
    Unlink();
    schemaRows_->Close();
    schemata_->Close();
}

void WDTAFLBILSCHEMA::FILLSCHEMATA() {
    // The table's record and the name there are remembered so the refilled box can select the same
    // schema again; at Eof there is none to match.
    const long current = schemata_->RecNo();
    const bool atEnd = schemata_->Eof();
    const QString currentName = atEnd ? QString() : schemaKey(schemata_->FieldGet("NAME").toString());
    CMBSCHEMA->clear();
    int select = -1;
    for (schemata_->GoTop(); !schemata_->Eof(); schemata_->Skip()) {
        const QString name = schemata_->FieldGet("NAME").toString().trimmed();
        // The whole name, not its beginning: "Wohnen" is not "Wohnen alt".
        if (select < 0 && !atEnd && schemaKey(name) == currentName)
            select = CMBSCHEMA->count();
        CMBSCHEMA->addItem(name, schemata_->FieldGet("BIL_NR").toInt());
    }
    // Puts the table back on the record it stood on before the loop.
    if (!atEnd)
        schemata_->GoTo(current);
    // With no match, `select` stays -1 and the first entry is chosen. With an empty box, the index
    // is -1.
    CMBSCHEMA->setCurrentIndex(CMBSCHEMA->count() > 0 ? std::max(select, 0) : -1);
    // Number 0 when there are no schemata; the tree is then built from the rows read for number 0.
    schemaNumber_ = CMBSCHEMA->count() > 0 ? CMBSCHEMA->currentData().toInt() : 0;
    BUILDTREEVIEWITEMS();
}

void WDTAFLBILSCHEMA::LISTBOXSELECT(int entry) {
    // The entry carries its schema's number: two schemata whose names only
    // begin alike are never mixed up.
    schemaNumber_ = entry >= 0 ? CMBSCHEMA->itemData(entry).toInt() : 0;
    BUILDTREEVIEWITEMS();
}

void WDTAFLBILSCHEMA::BUILDTREEVIEWITEMS() {
    const BusyPointer busy;
    // Kept in `fold_` so that printing and the Excel export use the same fold the tree shows.
    fold_ = foldBalance(balance_, readSchemaRows(*schemaRows_, schemaNumber_));
    QFont bold = TRVSCHEMA->font();
    bold.setBold(true);
    model_->setFold(fold_, bold);
    FT_FEHLER->setText(fold_.infoLine());
}

void WDTAFLBILSCHEMA::TREEVIEWSELECTIONCHANGED(const QModelIndex& current) {
    // Zooms only when there is an owner that is on top with quick zoom set. An invalid index, for
    // instance after the tree is cleared, is ignored.
    if (!current.isValid() || owner() == nullptr || !owner()->ONTOP() || !owner()->QUICKZOOM())
        return;
    const QString id = current.data(Qt::UserRole).toString().trimmed();
    // Items whose id is blank after trimming zoom nowhere.
    if (!id.isEmpty())
        zoomToObject(id);
}

QList<PrintLine> WDTAFLBILSCHEMA::GETPRINTARRAY() const {
    return printLines(fold_);
}

QString WDTAFLBILSCHEMA::balanceTitle() const {
    return owner() != nullptr ? owner()->DATEINAME() : QString();
}

const SchemaViewOwner* WDTAFLBILSCHEMA::owner() const {
    // `owner_` is answered only while a window was given.
    return window_ != nullptr ? owner_ : nullptr;
}

void WDTAFLBILSCHEMA::PBDRUCKEN() {
    QString error;
    // If writing or reading back the print table fails, a warning names the error and no preview
    // is shown.
    if (!writePrintTable(GETPRINTARRAY(), &error)) {
        tessarin::gui::MessageService::instance().warning(QStringLiteral("Flächenbilanz"), error,
                                                          QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    QStringList records;
    if (!readPrintTable(&records, &error)) {
        tessarin::gui::MessageService::instance().warning(QStringLiteral("Flächenbilanz"), error,
                                                          QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    const QString title = QStringLiteral("Flächenbilanzschema %1 für %2")
                              .arg(CMBSCHEMA->currentText().trimmed(), balanceName(balanceTitle()));
    showPrintPreview(schemaReport(records, title), balanceTexts(BalanceKind::FLAECHEN), this);
}

void WDTAFLBILSCHEMA::PBEXCEL() {
    const QList<PrintLine> lines = GETPRINTARRAY();
    // Nothing is exported when the fold gives no lines or the owner has no workbook.
    if (lines.isEmpty() || owner() == nullptr || owner()->EXCEL() == nullptr)
        return;
    QList<SchemaSheetLine> sheetLines;
    for (const PrintLine& line : lines)
        sheetLines.append({line.level, line.name.trimmed(), line.value});
    owner()->EXCEL()->addSchemaSheet(sheetLines, fold_.decimals, balanceTitleName(balanceTitle()));
}

} // namespace tessarin::balance_schemas
