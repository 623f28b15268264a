/*
 * Editor for area balance schemata. It shows the schemata of dbFlBil in a combo box, the chosen
 * schema's rows from dbFlBilDef as a tree (one bold sum, groups, area codes), and the current
 * profile's area designations (FLAECHE = 1) that the tree does not yet hold. Choosing a schema
 * runs readSchemaRecord, then fillAreaCodes, then SHOWFLBILDEF, which takes placed codes out of
 * the list and deletes rows whose parent is gone. Each write first locks the schema record and the
 * parent row and checks that both still stand. Deletions lock what they can, blank and delete
 * those rows, and pack the file when it can be opened exclusively. schemaNumber_, schemaRead_ and
 * selected_ carry the current schema, its record as read, and the chosen tree item between these
 * steps.
 */
#include "balances/schemas/wdta_fl_bil_def.h"

#include "balances/schemas/busy_pointer.h"
#include "balances/schemas/schema_icons.h"
#include "balances/schemas/schema_removal.h"
#include "catalogue/catalogue_files.h"
#include "catalogue/db_festsetz.h"
#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "catalogue/get_current_profile.h"
#include "catalogue/id_counter.h"
#include "fennick/field_write.h"
#include "fennick/item_tree_model.h"
#include "fennick/wdlg_eingabe.h"
#include "gui/command_dispatch.h"
#include "gui/message_service.h"
#include "harrowin/db_auto_inc.h"
#include "harrowin/table_text.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include <algorithm>

using tessarin::gui::MessageService;
using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::balance_schemas {

namespace {

const QString schemaCaption = QStringLiteral("Flächenbilanz");
const QString sumPrompt = QStringLiteral("Bitte geben Sie die Bezeichnung für die Flächenbilanz-Summe ein");
const QString groupPrompt = QStringLiteral("Bitte geben Sie die Bezeichnung für die neue Gruppe ein");
// PBNEU refuses any counter value above this, so schema numbers stay within 1 to 999.
constexpr int largestSchemaNumber = 999;

// One hook for all windows of this kind. While it is set, askName asks through it instead of
// showing the input dialog.
WDTAFLBILDEF::NameQuestion& nameQuestion() {
    static WDTAFLBILDEF::NameQuestion question;
    return question;
}

// The order of a table, put back when the work on it is done.
class KeptOrder {
public:
    // The order name is read when this is built and set again when it goes out of scope, so a
    // block may change the order freely.
    explicit KeptOrder(dbGeneralDBServer& table) : table_(table), order_(table.OrderName()) {}
    ~KeptOrder() { table_.SetOrder(order_); }

private:
    dbGeneralDBServer& table_;
    QString order_;
};

} // namespace

WDTAFLBILDEF::WDTAFLBILDEF(QWidget* owner)
    : tessarin::fennick::MyDataWindow(owner, QStringLiteral("wdtaFlBilDef_PX")) {
    setupUi(this);
    setWindowTitle(QStringLiteral("Flächenbilanzen verwalten"));
    // The pointer stays busy through the table opening and the first filling, up to the
    // constructor's end.
    const BusyPointer busy;
    openTables();
    // "<" is the keyboard's way to add the chosen area to the group, as a
    // double click on it is the mouse's; the way back is the tree's menu.
    Ui::WDTAFLBILDEF_PX::PBDELETE->hide();

    treeModel_ = new tessarin::fennick::ItemTreeModel(this);
    treeModel_->appendColumn(QString());
    TRVSCHEMA->setModel(treeModel_);
    TRVSCHEMA->setIconSize(QSize(16, 16));
    listModel_ = new tessarin::fennick::ItemTreeModel(this);
    listModel_->appendColumn(QString());
    LSTFLAECHEN->setModel(listModel_);
    connect(TRVSCHEMA->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { TREEVIEWSELECTIONCHANGED(current); });
    connect(TRVSCHEMA, &QAbstractItemView::doubleClicked, this,
            &WDTAFLBILDEF::TREEVIEWMOUSEBUTTONDOUBLECLICK);
    connect(LSTFLAECHEN, &QAbstractItemView::doubleClicked, this, &WDTAFLBILDEF::LISTBOXCLICK);
    // Return, Enter and Space act only while the list has focus (WidgetShortcut) and add its
    // current entry, just as a double click does.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Space)}) {
        auto* adds = new QShortcut(key, LSTFLAECHEN, nullptr, nullptr, Qt::WidgetShortcut);
        connect(adds, &QShortcut::activated, this, [this] { LISTBOXCLICK(LSTFLAECHEN->currentIndex()); });
    }
    // PBAPPEND only becomes usable once an area is current in the list.
    connect(LSTFLAECHEN->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Ui::WDTAFLBILDEF_PX::PBAPPEND->setEnabled(true); });
    connect(CMBSCHEMA, &QComboBox::activated, this, &WDTAFLBILDEF::LISTBOXSELECT);
    connect(CMBSCHEMA->lineEdit(), &QLineEdit::textEdited, this, [this] { EDITCHANGE(CMBSCHEMA); });

    // The list must be filled before FILLSCHEMATA: showing the tree takes the placed codes out of
    // areaCodes_, and a later fillAreaCodes would bring them back.
    fillAreaCodes();
    FILLSCHEMATA();
    Ui::WDTAFLBILDEF_PX::PBNEU->setEnabled(false);
    Ui::WDTAFLBILDEF_PX::PBKOPIEREN->hide();
    Ui::WDTAFLBILDEF_PX::PBAPPEND->setEnabled(false);
    Ui::WDTAFLBILDEF_PX::PBDELETE->setEnabled(false);

    // The command names are those of this window's NEUEGRUPPE and DELETEELEM.
    contextMenu_ = new QMenu(QStringLiteral("X"), this);
    newGroupAction_ = contextMenu_->addAction(QStringLiteral("&Neue Gruppe"));
    tessarin::gui::setCommandName(newGroupAction_, QStringLiteral("NEUEGRUPPE"));
    contextMenu_->addSeparator();
    QAction* remove = contextMenu_->addAction(QStringLiteral("&Löschen"));
    tessarin::gui::setCommandName(remove, QStringLiteral("DELETEELEM"));
    tessarin::gui::connectCommands(contextMenu_, this);
    connect(TRVSCHEMA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu_->popup(TRVSCHEMA->viewport()->mapToGlobal(at)); });

    // Setting the top item as current fires currentChanged, so selected_ holds the sum from the
    // start.
    EXPANDCOLLAPSEALLCHILDS(true);
    const QModelIndex top = treeModel_->index(0, 0);
    if (top.isValid())
        TRVSCHEMA->setCurrentIndex(top);
}

// closeTables checks tablesOpen_, so this is harmless after QUERYCLOSE has already closed them.
WDTAFLBILDEF::~WDTAFLBILDEF() {
    closeTables();
}

void WDTAFLBILDEF::setNameQuestion(NameQuestion question) {
    nameQuestion() = std::move(question);
}

// The catalogue filter is given both as a function and as the expression "FLAECHE=1". Only area
// designations pass, and a line designation such as FLAECHE 0 never reaches the list.
void WDTAFLBILDEF::openTables() {
    schemata_ = new tessarin::catalogue::dbFlBil(this);
    schemata_->SetOrder(QStringLiteral("FlBilN"));
    rows_ = new tessarin::catalogue::dbFlBilDef(this);
    catalogue_ =
        new tessarin::catalogue::dbFestsetz(tessarin::catalogue::GetCurrentProfile(), true, false, this);
    catalogue_->SetFilter([](dbGeneralDBServer& table) { return table.FieldGet("FLAECHE").toInt() == 1; },
                          QStringLiteral("FLAECHE=1"));
    tablesOpen_ = true;
}

// tablesOpen_ is cleared first, so a second call does nothing.
void WDTAFLBILDEF::closeTables() {
    if (!tablesOpen_)
        return;
    tablesOpen_ = false;
    schemata_->Close();
    rows_->Close();
    catalogue_->Close();
}

// Closing is never refused; the tables are closed here.
bool WDTAFLBILDEF::QUERYCLOSE() {
    closeTables();
    return true;
}

void WDTAFLBILDEF::PBABBRUCH() {
    EndWindow();
}

void WDTAFLBILDEF::warn(const QString& caption, const QString& text) {
    MessageService::instance().warning(caption, text, QMessageBox::Ok, QMessageBox::NoButton, this);
}

// The list of area codes -------------------------------------------------------

void WDTAFLBILDEF::fillAreaCodes() {
    // Each entry becomes text "CODE TYPUS" with the code beside it, e.g. "01100 Reines Wohngebiet"
    // and "01100". The stable sort by text keeps equal texts in catalogue order.
    areaCodes_.clear();
    for (catalogue_->GoTop(); !catalogue_->Eof(); catalogue_->Skip()) {
        const QString code = catalogue_->FieldGet("CODE_NR").toString().trimmed();
        areaCodes_.append(
            {code + QLatin1Char(' ') + catalogue_->FieldGet("TYPUS").toString().trimmed(), code});
    }
    catalogue_->GoTop();
    std::stable_sort(areaCodes_.begin(), areaCodes_.end(),
                     [](const AreaCode& a, const AreaCode& b) { return a.text < b.text; });
    showAreaCodes();
}

// The list is rebuilt whole from areaCodes_. UserRole holds the bare code that PBAPPEND stores in
// CODE_NR.
void WDTAFLBILDEF::showAreaCodes() {
    listModel_->clear();
    for (const AreaCode& entry : areaCodes_)
        listModel_->appendRow({{{Qt::DisplayRole, entry.text}, {Qt::UserRole, entry.code}}});
}

// upper_bound keeps areaCodes_ sorted by text and puts the returned entry after any equal texts.
void WDTAFLBILDEF::returnAreaCode(const QString& text, const QString& code) {
    const AreaCode entry{text, code};
    const auto at = std::upper_bound(areaCodes_.begin(), areaCodes_.end(), entry,
                                     [](const AreaCode& a, const AreaCode& b) { return a.text < b.text; });
    areaCodes_.insert(at, entry);
    showAreaCodes();
}

// Only an entry whose whole text equals the given one is taken; an unknown text changes nothing.
// For example, taking row 2 of five selects the new row 2, and taking the last (row 4) selects row
// 3.
void WDTAFLBILDEF::takeAreaCode(const QString& text) {
    const auto found = std::find_if(areaCodes_.begin(), areaCodes_.end(),
                                    [&text](const AreaCode& entry) { return entry.text == text; });
    if (found == areaCodes_.end())
        return;
    const int row = static_cast<int>(found - areaCodes_.begin());
    areaCodes_.erase(found);
    showAreaCodes();
    // The keys go on with the area that followed it.
    if (!areaCodes_.isEmpty())
        LSTFLAECHEN->setCurrentIndex(
            listModel_->index(qMin(row, static_cast<int>(areaCodes_.size()) - 1), 0));
}

QStringList WDTAFLBILDEF::areaCodeTexts() const {
    QStringList texts;
    for (const AreaCode& entry : areaCodes_)
        texts << entry.text;
    return texts;
}

// Schemata ----------------------------------------------------------------------

void WDTAFLBILDEF::FILLSCHEMATA() {
    // The current schema is remembered by key and record number, because the refill below moves
    // schemata_ to its end.
    const bool onSchema = !schemata_->Eof();
    const long current = schemata_->RecNo();
    const QString currentKey = onSchema ? schemaKey(schemata_->FieldGet("NAME").toString()) : QString();
    CMBSCHEMA->clear();
    int select = -1;
    for (schemata_->GoTop(); !schemata_->Eof(); schemata_->Skip()) {
        const QString name = schemata_->FieldGet("NAME").toString().trimmed();
        // The first entry with the same key is chosen. If none matches, index 0 is chosen.
        if (select < 0 && onSchema && schemaKey(name) == currentKey)
            select = CMBSCHEMA->count();
        CMBSCHEMA->addItem(name, schemata_->FieldGet("BIL_NR").toInt());
    }
    // With no current schema, the tree is emptied and schemaNumber_ becomes 0, which PBLOESCHEN
    // reads as nothing to delete.
    if (!onSchema) {
        schemaNumber_ = 0;
        treeModel_->clear();
        selected_ = QPersistentModelIndex();
        return;
    }
    schemata_->GoTo(current);
    // setCurrentIndex does not emit activated, so LISTBOXSELECT does not run and the record and
    // tree are read here directly.
    CMBSCHEMA->setCurrentIndex(std::max(select, 0));
    readSchemaRecord();
    BUILDTREEVIEWITEMS();
}

void WDTAFLBILDEF::EDITCHANGE(QObject* control) {
    if (control == CMBSCHEMA) {
        // Only the whole name counts: "Wohnen" is free beside "Wohnen alt".
        const QString typed = schemaKey(CMBSCHEMA->currentText());
        bool taken = false;
        const long current = schemata_->RecNo();
        const bool atEnd = schemata_->Eof();
        if (schemata_->Seek(typed)) {
            for (; !schemata_->Eof() && !taken; schemata_->Skip()) {
                const QString key = schemaKey(schemata_->FieldGet("NAME").toString());
                if (!key.startsWith(typed))
                    break;
                taken = key == typed;
            }
        }
        // A position at the end cannot be reached by GoTo, so it is restored by stepping past the
        // last record.
        if (atEnd) {
            schemata_->GoBottom();
            schemata_->Skip();
        } else {
            schemata_->GoTo(current);
        }
        // "Neu" is enabled only for a non-empty name that no schema has yet.
        Ui::WDTAFLBILDEF_PX::PBNEU->setEnabled(!taken && !typed.isEmpty());
    }
    tessarin::fennick::MyDataWindow::EDITCHANGE(control);
}

// The combo lists schemata in FlBilN order but carries their numbers, so the row is found in
// BIL_NR order and the former order returns when the block ends.
void WDTAFLBILDEF::LISTBOXSELECT(int entry) {
    if (entry < 0)
        return;
    const int number = CMBSCHEMA->itemData(entry).toInt();
    // The schema's own row becomes current, found by its number.
    {
        const KeptOrder order(*schemata_);
        schemata_->SetOrder(QStringLiteral("BIL_NR"));
        schemata_->Seek(schemaNumberKey(number));
    }
    readSchemaRecord();
    // The number from the combo entry wins over the one readSchemaRecord took from the record.
    schemaNumber_ = number;
    treeModel_->clear();
    selected_ = QPersistentModelIndex();
    // The list is filled whole again before SHOWFLBILDEF takes out this schema's codes. Unlike
    // BUILDTREEVIEWITEMS, an empty schema is not asked for a sum here.
    fillAreaCodes();
    SHOWFLBILDEF(readSchemaRows(*rows_, schemaNumber_));
}

// The checks run in this order: empty name, length, storable text, a number from the counter (0
// when there is no counter), and the 999 limit. Only then is the schema record written.
void WDTAFLBILDEF::PBNEU() {
    const QString name = CMBSCHEMA->currentText().trimmed();
    if (name.isEmpty())
        return;
    if (name.size() > schemaNameWidth) {
        warn(schemaCaption,
             QStringLiteral("Der Name eines Flächenbilanzschemas darf höchstens %1 Zeichen lang "
                            "sein.\r\n„%2“ ist %3 Zeichen lang.")
                 .arg(schemaNameWidth)
                 .arg(name)
                 .arg(name.size()));
        return;
    }
    if (!tessarin::fennick::acceptStorableTexts(schemaCaption, {{QStringLiteral("Der Schemaname"), name}},
                                                this))
        return;
    dbAutoInc* counter = tessarin::catalogue::idCounter();
    const long number = counter != nullptr ? counter->NewID(QStringLiteral("BIL_NR")) : 0;
    if (number <= 0) {
        warn(schemaCaption,
             QStringLiteral("Für das neue Flächenbilanzschema kann keine Nummer vergeben werden."));
        return;
    }
    if (number > largestSchemaNumber) {
        warn(schemaCaption, QStringLiteral("Das Flächenbilanzschema kann nicht angelegt werden:\r\n"
                                           "die nächste Schemanummer %1 ist größer als %2.")
                                .arg(number)
                                .arg(largestSchemaNumber));
        return;
    }
    // The chain stops at the first failing step. The reason is taken before Refresh.
    if (!schemata_->Append() || !schemata_->FieldPut("BIL_NR", int(number)) ||
        !schemata_->FieldPut("NAME", name) || !schemata_->SaveRecord() || !schemata_->Commit()) {
        const QString reason = schemata_->lastError();
        schemata_->Refresh();
        warn(schemaCaption,
             QStringLiteral("Das Flächenbilanzschema kann nicht gespeichert werden.\r\n%1").arg(reason));
        return;
    }
    Ui::WDTAFLBILDEF_PX::PBNEU->setEnabled(false);
    FILLSCHEMATA();
    fillAreaCodes();
}

// Every row of the schema and the schema record are locked where possible. removableRows decides
// from the locks which rows may go.
void WDTAFLBILDEF::PBLOESCHEN() {
    if (schemaNumber_ != 0 && !schemata_->Eof()) {
        const QString name = schemata_->FieldGet("NAME").toString().trimmed();
        const auto answer = MessageService::instance().question(
            QStringLiteral("Flächenbilanzschema löschen"),
            QStringLiteral("Wollen Sie das Flächenbilanzschema \r\n%1\r\nwirklich löschen?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this);
        if (answer == QMessageBox::Yes) {
            const QList<SchemaRow> rows = readSchemaRows(*rows_, schemaNumber_);
            const QSet<long> locked = lockRows(rows);
            const long schemaRecord = schemata_->RecNo();
            const bool schemaLocked = schemata_->RLock(schemaRecord);
            const QSet<long> removable = removableRows(rows, locked);
            for (const SchemaRow& row : rows)
                if (removable.contains(row.recno))
                    blankAndDelete(row.recno);
            unlockRows(locked);
            // The schema goes only with all its rows: none is left behind
            // under a number that no schema has.
            const bool allRowsGone = removable.size() == rows.size();
            bool written = true;
            if (schemaLocked && allRowsGone)
                written = schemata_->Delete() && schemata_->Commit();
            if (schemaLocked)
                schemata_->Unlock(schemaRecord);
            if (!written)
                warn(QStringLiteral("Flächenbilanzschema löschen"),
                     QStringLiteral("Das Flächenbilanzschema %1 konnte nicht gelöscht werden:\r\n%2")
                         .arg(name, schemata_->lastError()));
            if (!schemaLocked || !allRowsGone)
                warn(QStringLiteral("Flächenbilanzschema löschen"),
                     QStringLiteral("Das Flächenbilanzschema %1 wird gerade an einem anderen Arbeitsplatz "
                                    "bearbeitet.\r\nEs wurde nur gelöscht, was dort nicht gesperrt ist.")
                         .arg(name));
        }
    }
    // Afterwards the name order and the first schema are shown again, whatever happened.
    schemata_->SetOrder(QStringLiteral("FlBilN"));
    schemata_->GoTop();
    treeModel_->clear();
    selected_ = QPersistentModelIndex();
    fillAreaCodes();
    FILLSCHEMATA();
}

// Rows and locks ------------------------------------------------------------------

void WDTAFLBILDEF::readSchemaRecord() {
    // appendRow reads a record number of 0 in this snapshot as a schema deleted elsewhere.
    schemaRead_ = schemata_->Eof() ? tessarin::harrowin::RecordReading() : schemata_->RecordRead();
    schemaNumber_ = schemata_->FieldGet("BIL_NR").toInt();
}

// Returns true when the row was written. rows_ then stands on the new record, which is why callers
// take rows_->RecNo() right after. On refusal, a warning names the row and the reason.
bool WDTAFLBILDEF::appendRow(const SchemaRow& row, const QModelIndex& parent) {
    // The schema's lock, which its deletion takes as well, keeps the schema
    // from going while its row is written.
    const long schemaRecord = schemaRead_.recno;
    std::optional<QString> refusal;
    if (schemaRecord == 0) {
        refusal = QStringLiteral("Das Flächenbilanzschema wurde inzwischen an einem anderen Arbeitsplatz "
                                 "gelöscht.");
    } else if (!schemata_->RLock(schemaRecord)) {
        refusal = QStringLiteral("Das Flächenbilanzschema wird gerade an einem anderen Arbeitsplatz "
                                 "bearbeitet.");
    } else {
        schemata_->GoTo(schemaRecord);
        schemata_->KeepRecordRead(schemaRead_);
        // The row is written only if the schema record still matches what readSchemaRecord read.
        refusal = schemata_->RecordStandsAsRead() ? writeUnderParent(row, parent) : schemata_->lastError();
        schemata_->Unlock(schemaRecord);
    }
    if (!refusal)
        return true;
    warn(schemaCaption,
         QStringLiteral("Das Element %1 kann nicht gespeichert werden.\r\n%2").arg(row.name, *refusal));
    return false;
}

std::optional<QString> WDTAFLBILDEF::writeUnderParent(const SchemaRow& row, const QModelIndex& parent) {
    // Only the sum is written without a parent.
    if (!parent.isValid())
        return writeRow(row);
    // An append gives back every record lock of the server that appends, so
    // the parent's row is held through a server of its own. A removal takes
    // that lock before it deletes the row, so the parent cannot go while its
    // new child is written.
    dbGeneralDBServer parentRows(rows_->FileSpec().filePath(), true, false, QStringLiteral("DBFCDX"));
    if (!parentRows.Used())
        return parentRows.lastError();
    const long recno = parent.data(RecnoRole).toLongLong();
    // The parent is called the sum when it sits at the top of the tree, and a group otherwise.
    const QString title = (parent.parent().isValid() ? QStringLiteral("Die Gruppe %1")
                                                     : QStringLiteral("Die Flächenbilanz-Summe %1"))
                              .arg(parent.data(Qt::DisplayRole).toString());
    if (!parentRows.RLock(recno))
        return title + QStringLiteral(" wird gerade an einem anderen Arbeitsplatz bearbeitet.");
    parentRows.GoTo(recno);
    const SchemaRow stored = currentSchemaRow(parentRows);
    // The parent must still be there, not deleted, in this schema, not an area, and under the same
    // key as the tree item.
    const bool stands = !parentRows.Eof() && !parentRows.Deleted() && stored.bilNr == schemaNumber_ &&
                        !stored.isAreaCode() && stored.key() == parent.data(KeyRole).toString();
    const std::optional<QString> refusal =
        stands ? writeRow(row)
               : title + QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz gelöscht.");
    parentRows.Unlock(recno);
    return refusal;
}

// The fields are written in FieldPut order. Any failure returns the table's error, and nullopt
// means written.
std::optional<QString> WDTAFLBILDEF::writeRow(const SchemaRow& row) {
    const bool written =
        rows_->Append() && rows_->FieldPut("BIL_NR", row.bilNr) && rows_->FieldPut("EBENE", row.ebene) &&
        rows_->FieldPut("ART", row.art) && rows_->FieldPut("NAME", row.name) &&
        rows_->FieldPut("CODE_NR", row.code) && rows_->FieldPut("PARENTCODE", row.parentCode) &&
        rows_->FieldPut("PARENTNAME", row.parentName) && rows_->SaveRecord() && rows_->Commit();
    if (written)
        return std::nullopt;
    const QString reason = rows_->lastError();
    rows_->Refresh();
    return reason;
}

// Rows locked elsewhere are left out of the result, so the caller unlocks only what it locked.
QSet<long> WDTAFLBILDEF::lockRows(const QList<SchemaRow>& rows) {
    QSet<long> locked;
    for (const SchemaRow& row : rows)
        if (rows_->RLock(row.recno))
            locked.insert(row.recno);
    return locked;
}

bool WDTAFLBILDEF::blankAndDelete(long recno) {
    // Blank first, so that no key of the row matches any schema any more.
    return rows_->GoTo(recno) && rows_->EmptyRecord() && rows_->Delete() && rows_->Commit();
}

void WDTAFLBILDEF::unlockRows(const QSet<long>& recnos) {
    for (long recno : recnos)
        rows_->Unlock(recno);
}

void WDTAFLBILDEF::packRows() {
    // Packing rewrites the file: only when no one else, here or at another
    // workstation, has it open. Otherwise the deleted rows stay hidden
    // until a later pack.
    const QString file = rows_->FileSpec().filePath();
    // Our own shared open would keep the exclusive open from succeeding, so rows_ is closed first
    // and opened again afterwards.
    rows_->Close();
    {
        dbGeneralDBServer exclusive(file, false, false, QStringLiteral("DBFCDX"));
        if (exclusive.Used()) {
            exclusive.Pack();
            exclusive.Close();
        }
    }
    rows_->Init();
}

void WDTAFLBILDEF::showLockedRowsKept() {
    warn(schemaCaption,
         QStringLiteral("Einige Elemente werden gerade an einem anderen Arbeitsplatz bearbeitet "
                        "und wurden nicht gelöscht."));
}

// Each row is deleted only if it still has the schema, name and parent name it was read with. Rows
// changed in the meantime stay. All removed names go into one warning.
void WDTAFLBILDEF::removeStrandedRows(const QList<SchemaRow>& stranded) {
    QStringList removed;
    for (const SchemaRow& row : stranded) {
        // A row locked elsewhere is being changed there; it stays.
        if (!rows_->RLock(row.recno))
            continue;
        rows_->GoTo(row.recno);
        const SchemaRow stored = currentSchemaRow(*rows_);
        const bool asRead = !rows_->Deleted() && stored.bilNr == row.bilNr && stored.name == row.name &&
                            stored.parentName == row.parentName;
        if (asRead && blankAndDelete(row.recno))
            removed << row.name;
        rows_->Unlock(row.recno);
    }
    if (!removed.isEmpty())
        warn(schemaCaption,
             QStringLiteral("Diese Elemente gehörten zu keiner bestehenden Gruppe mehr und wurden aus dem "
                            "Schema entfernt; ihre Flächen stehen wieder in der Liste „Flächen“:\r\n%1")
                 .arg(removed.join(QStringLiteral("\r\n"))));
}

// The tree ------------------------------------------------------------------------

QString WDTAFLBILDEF::askName(const QString& prompt, const QString& typed) {
    // The hook, when set, replaces the dialog entirely.
    if (nameQuestion())
        return nameQuestion()(this, prompt, typed);
    tessarin::fennick::wdlgEingabe dialog(this, prompt);
    dialog.Entry()->setText(typed);
    dialog.Show();
    return dialog.EINGABE();
}

QString WDTAFLBILDEF::askElementName(const QString& prompt) {
    QString typed;
    // Loops until the name is empty (nothing entered) or accepted. The previous input is offered
    // again after a refusal.
    for (;;) {
        typed = askName(prompt, typed);
        // The tables hold the composed form; the tree's keys are made from it.
        const QString name = tessarin::harrowin::composedText(typed).trimmed();
        if (name.isEmpty() || acceptableElementName(name))
            return name;
    }
}

// A name must fit NAME, must not have rootMarker's key, and must not share its key with any row of
// the current schema, areas included.
bool WDTAFLBILDEF::acceptableElementName(const QString& name) {
    const QString key = schemaKey(name);
    const int width =
        tessarin::harrowin::textWidth(tessarin::catalogue::dbFlBilDef::Structure(), QStringLiteral("NAME"));
    if (!tessarin::fennick::acceptStorableTexts(schemaCaption,
                                                {{QStringLiteral("Die Bezeichnung"), name, width}}, this))
        return false;
    if (key == rootMarker) {
        warn(schemaCaption,
             QStringLiteral("Die Bezeichnung „%1“ ist für das Schema reserviert.").arg(name.trimmed()));
        return false;
    }
    for (const SchemaRow& row : readSchemaRows(*rows_, schemaNumber_)) {
        if (row.key() == key) {
            warn(schemaCaption, QStringLiteral("Das Schema enthält schon ein Element „%1“.\r\n"
                                               "Bitte wählen Sie eine andere Bezeichnung.")
                                    .arg(row.name));
            return false;
        }
    }
    return true;
}

QModelIndex WDTAFLBILDEF::addItem(const SchemaRow& row, const QString& value, const QModelIndex& parent) {
    static const QList<QIcon> icons = schemaTreeIcons();
    // Image 1 is for the sum and groups (kind 0 + 1) and image 2 for areas (kind 1 + 1). itemOf
    // and the editing methods tell groups from areas by this image.
    const int image = row.isSum() ? 1 : row.art + 1;
    // ValueRole carries what PBAPPEND stores as an area's parent code: the row's code, "GRUP" for
    // a group added here, or "0" for a new sum.
    tessarin::fennick::ItemTreeModel::Cell cell{{Qt::DisplayRole, row.name.trimmed()},
                                                {Qt::DecorationRole, icons.at(image == 2 ? 1 : 0)},
                                                {KeyRole, row.key()},
                                                {ValueRole, value},
                                                {ImageRole, image},
                                                {RecnoRole, qlonglong(row.recno)}};
    if (row.isSum()) {
        QFont bold = TRVSCHEMA->font();
        bold.setBold(true);
        cell.insert(Qt::FontRole, bold);
    }
    return treeModel_->appendRow({cell}, parent);
}

QModelIndex WDTAFLBILDEF::itemOf(const QString& key) const {
    // Parents are groups or the sum: area codes are never searched.
    const QModelIndexList found =
        treeModel_->match(treeModel_->index(0, 0), KeyRole, key, -1, Qt::MatchExactly | Qt::MatchRecursive);
    for (const QModelIndex& index : found)
        if (index.data(ImageRole).toInt() == 1)
            return index;
    return {};
}

// An empty schema gets its sum at once. If no name is given, or the sum is refused, the tree stays
// empty.
void WDTAFLBILDEF::BUILDTREEVIEWITEMS() {
    treeModel_->clear();
    selected_ = QPersistentModelIndex();
    const QList<SchemaRow> rows = readSchemaRows(*rows_, schemaNumber_);
    if (!rows.isEmpty()) {
        SHOWFLBILDEF(rows);
        return;
    }
    const QString answer = askElementName(sumPrompt);
    if (answer.isEmpty())
        return;
    SchemaRow sum{0, schemaNumber_, 1, 0, answer, {}, {}, rootMarker};
    if (!appendRow(sum))
        return;
    sum.recno = rows_->RecNo();
    addItem(sum, QStringLiteral("0"), QModelIndex());
}

// Rows are placed in the order given, so a child that comes before its parent finds no item and is
// treated as stranded. Only the first sum is shown; any further sum is skipped, neither shown nor
// removed.
void WDTAFLBILDEF::SHOWFLBILDEF(const QList<SchemaRow>& rows) {
    const BusyPointer busy;
    QList<SchemaRow> stranded;
    for (const SchemaRow& row : rows) {
        if (row.isSum()) {
            if (!treeModel_->index(0, 0).isValid())
                addItem(row, row.code, QModelIndex());
            continue;
        }
        // A row whose parent is gone has no place in the tree (nor do the
        // rows below it); an area is in the schema only where the tree
        // shows it, and is offered in the list otherwise.
        const QModelIndex parent = itemOf(row.parentKey());
        if (!parent.isValid()) {
            stranded.append(row);
            continue;
        }
        addItem(row, row.code, parent);
        // The area's name is its list text, which is how its entry is taken out of the list.
        if (row.isAreaCode())
            takeAreaCode(row.name);
    }
    if (!stranded.isEmpty())
        removeStrandedRows(stranded);
}

// An invalid index leaves selected_ as it was. "Neue Gruppe" is offered only on the sum or a
// group.
void WDTAFLBILDEF::TREEVIEWSELECTIONCHANGED(const QModelIndex& current) {
    if (!current.isValid())
        return;
    selected_ = current;
    newGroupAction_->setEnabled(current.data(ImageRole).toInt() == 1);
}

// Adds the item only while a sum or group is selected and the parent key is found. A group gets
// "GRUP" as its value.
void WDTAFLBILDEF::ADDTVITEM(const QString& parentKey, const SchemaRow& row) {
    if (!selected_.isValid() || selected_.data(ImageRole).toInt() != 1)
        return;
    const QModelIndex parent = itemOf(parentKey);
    if (!parent.isValid())
        return;
    addItem(row, row.code.isEmpty() ? QStringLiteral("GRUP") : row.code, parent);
    TRVSCHEMA->expand(selected_);
}

void WDTAFLBILDEF::NEUEGRUPPE() {
    if (selected_.isValid()) {
        if (selected_.data(ImageRole).toInt() == 1) {
            const QString answer = askElementName(groupPrompt);
            if (!answer.isEmpty()) {
                // The new group's parent name is the key of the selected sum or group.
                SchemaRow group{0, schemaNumber_, 2, 0, answer, {}, {}, selected_.data(KeyRole).toString()};
                if (appendRow(group, selected_)) {
                    group.recno = rows_->RecNo();
                    ADDTVITEM(group.parentName, group);
                }
            }
        } else {
            warn(schemaCaption, QStringLiteral("Eine Fläche kann keine Untergruppe besitzen!"));
        }
    }
    TRVSCHEMA->setFocus();
}

// The area is stored with the list text as name and the list code as CODE_NR. The group's value
// becomes PARENTCODE and its key PARENTNAME. Once written, it appears in the tree and leaves the
// list.
void WDTAFLBILDEF::PBAPPEND() {
    if (selected_.isValid()) {
        const QModelIndex entry = LSTFLAECHEN->currentIndex();
        if (selected_.data(ImageRole).toInt() != 1) {
            warn(schemaCaption, QStringLiteral("Sie müssen eine Gruppe markieren, um Flächen anzufügen!"));
        } else if (entry.isValid()) {
            const QString text = entry.data(Qt::DisplayRole).toString();
            SchemaRow area{0,
                           schemaNumber_,
                           2,
                           1,
                           text,
                           entry.data(Qt::UserRole).toString(),
                           selected_.data(ValueRole).toString(),
                           selected_.data(KeyRole).toString()};
            if (appendRow(area, selected_)) {
                area.recno = rows_->RecNo();
                ADDTVITEM(area.parentName, area);
                takeAreaCode(text);
            }
        }
    }
    LSTFLAECHEN->setFocus();
}

// A double click makes the clicked entry current before adding it.
void WDTAFLBILDEF::LISTBOXCLICK(const QModelIndex& entry) {
    if (entry.isValid())
        LSTFLAECHEN->setCurrentIndex(entry);
    PBAPPEND();
}

// selected_ is set directly, so the removal that follows does not rely on currentChanged.
void WDTAFLBILDEF::selectAbove(const QModelIndex& item) {
    const QModelIndex above = TRVSCHEMA->indexAbove(item);
    TRVSCHEMA->setCurrentIndex(above);
    selected_ = above;
}

// If the lock is refused, nothing changes and false is returned. Otherwise the row is deleted if
// it is still there, and the tree and list always follow, even if it was already gone.
bool WDTAFLBILDEF::removeAreaCode(const QModelIndex& item) {
    const long recno = item.data(RecnoRole).toLongLong();
    if (!rows_->RLock(recno)) {
        warn(schemaCaption,
             QStringLiteral("Die Fläche %1 wird gerade an einem anderen Arbeitsplatz bearbeitet "
                            "und kann nicht entfernt werden.")
                 .arg(item.data(Qt::DisplayRole).toString()));
        return false;
    }
    rows_->GoTo(recno);
    const SchemaRow row = currentSchemaRow(*rows_);
    // Removed meanwhile at another workstation: only the tree and the list
    // still have to follow.
    const bool stillThere = !rows_->Deleted() && row.bilNr == schemaNumber_ && row.isAreaCode();
    if (stillThere)
        blankAndDelete(recno);
    rows_->Unlock(recno);
    returnAreaCode(item.data(Qt::DisplayRole).toString(), item.data(ValueRole).toString());
    // Kept as a persistent index so that its row and parent are still right after the selection
    // moves.
    const QPersistentModelIndex doomed(item);
    selectAbove(item);
    treeModel_->removeRows(doomed.row(), 1, doomed.parent());
    return true;
}

// The subtree is taken from rows read now, not from the tree. Its rows are blanked before
// deletion, so they no longer read as part of the schema even when the pack cannot run.
void WDTAFLBILDEF::removeSubtree(const QModelIndex& item) {
    const QList<SchemaRow> schemaRows = readSchemaRows(*rows_, schemaNumber_);
    const long recno = item.data(RecnoRole).toLongLong();
    const auto top = std::find_if(schemaRows.cbegin(), schemaRows.cend(),
                                  [recno](const SchemaRow& row) { return row.recno == recno; });
    // A top row already gone elsewhere leaves only the rebuild.
    if (top != schemaRows.cend()) {
        const QList<SchemaRow> subtree = subtreeRows(schemaRows, *top);
        const QSet<long> locked = lockRows(subtree);
        const QSet<long> removable = removableRows(subtree, locked);
        for (const SchemaRow& row : subtree) {
            if (!removable.contains(row.recno))
                continue;
            blankAndDelete(row.recno);
            if (row.isAreaCode())
                returnAreaCode(row.name, row.code);
        }
        unlockRows(locked);
        if (removable.size() != subtree.size())
            showLockedRowsKept();
        packRows();
    }
    // The whole tree is rebuilt from the file. If the sum itself was removed, the schema is empty
    // and BUILDTREEVIEWITEMS asks for a new sum.
    BUILDTREEVIEWITEMS();
    EXPANDCOLLAPSEALLCHILDS(true);
    const QModelIndex first = treeModel_->index(0, 0);
    if (first.isValid())
        TRVSCHEMA->setCurrentIndex(first);
}

void WDTAFLBILDEF::DELETEELEM() {
    if (!selected_.isValid())
        return;
    // Both removals move rows_; its order is set again when this returns.
    const KeptOrder order(*rows_);
    if (selected_.data(ImageRole).toInt() == 2)
        removeAreaCode(selected_);
    else
        removeSubtree(selected_);
}

// Only an area with a parent is removed; the sum and groups are left alone.
void WDTAFLBILDEF::TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item) {
    // A double click on the sum or a group changes nothing.
    if (!item.isValid() || !item.parent().isValid() || item.data(ImageRole).toInt() != 2)
        return;
    const KeptOrder order(*rows_);
    removeAreaCode(item);
}

void WDTAFLBILDEF::EXPANDCOLLAPSEALLCHILDS(bool expand, const QModelIndex& item) {
    // Starts from the given item, else the selected one, else the top.
    QModelIndex start = item.isValid() ? item : QModelIndex(selected_);
    if (!start.isValid())
        start = treeModel_->index(0, 0);
    if (!start.isValid())
        return;
    if (expand)
        TRVSCHEMA->expandRecursively(start);
    else
        TRVSCHEMA->collapse(start);
    // collapse acts on one item only, so each child is collapsed in turn, down to the lowest
    // level.
    if (!expand) {
        for (int row = 0; row < treeModel_->rowCount(start); ++row)
            EXPANDCOLLAPSEALLCHILDS(false, treeModel_->index(row, 0, start));
    }
}

} // namespace tessarin::balance_schemas
