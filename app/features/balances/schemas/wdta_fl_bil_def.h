#pragma once
// The area-balance schema editor: the schemata by name in a box where a new
// one is typed, created with "&Neu..." and deleted with "&Löschen"; the tree
// of the current schema (its sum, groups and area codes), edited through its
// context menu ("&Neue Gruppe", "&Löschen") and by double clicks; and the
// list of the catalogue's area designations not yet in the schema, from
// which a double click appends one to the selected group. Every edit is
// written to the schema tables at once; nothing waits to be saved.
#include "balances/schemas/schema_rows.h"
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "harrowin/record_reading.h"
#include "ui_wdta_fl_bil_def.h"

#include <QPersistentModelIndex>
#include <QSet>

#include <functional>
#include <optional>

namespace tessarin::catalogue {
class dbFlBil;
}
namespace tessarin::catalogue {
class dbFlBilDef;
}
namespace tessarin::catalogue {
class dbFestsetz;
}
namespace tessarin::fennick {
class ItemTreeModel;
}
class QMenu;
class QAction;

namespace tessarin::balance_schemas {

class TESSARIN_APP_FEATURES_EXPORT WDTAFLBILDEF : public tessarin::fennick::MyDataWindow,
                                                  private Ui::WDTAFLBILDEF_PX {
    Q_OBJECT

public:
    // Item data of the tree.
    enum Role { KeyRole = Qt::UserRole, ValueRole, ImageRole, RecnoRole };
    // The longest schema name the tables keep.
    static constexpr int schemaNameWidth = 20;

    Q_INVOKABLE explicit WDTAFLBILDEF(QWidget* owner = nullptr);
    ~WDTAFLBILDEF() override;

    // How the editor asks for a name (the sum's, a new group's): the typed
    // text, "" when the user typed nothing or cancelled. `typed` is what the
    // entry starts with: the name last typed at that prompt and refused, so
    // that it can be corrected. The input dialog unless a test installs
    // another; nullptr puts the dialog back.
    using NameQuestion = std::function<QString(QWidget* owner, const QString& prompt, const QString& typed)>;
    static void setNameQuestion(NameQuestion question);

    void FILLSCHEMATA();
    void EDITCHANGE(QObject* control) override;
    // A schema chosen in the box's list.
    void LISTBOXSELECT(int entry);
    Q_INVOKABLE void PBNEU();
    Q_INVOKABLE void PBLOESCHEN();
    Q_INVOKABLE void PBABBRUCH();
    Q_INVOKABLE bool QUERYCLOSE() override;

    // The tree of the current schema; asks for the sum when it has no rows.
    void BUILDTREEVIEWITEMS();
    // Rows whose parent is gone find no place in the tree; they are
    // removed from the schema (a box names them), so that their areas are
    // offered again.
    void SHOWFLBILDEF(const QList<SchemaRow>& rows);
    void TREEVIEWSELECTIONCHANGED(const QModelIndex& current);
    Q_INVOKABLE void NEUEGRUPPE();
    Q_INVOKABLE void PBAPPEND();
    void LISTBOXCLICK(const QModelIndex& entry);
    Q_INVOKABLE void DELETEELEM();
    void TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item);
    void EXPANDCOLLAPSEALLCHILDS(bool expand, const QModelIndex& item = QModelIndex());

    // For tests and the shell.
    int schemaNumber() const { return schemaNumber_; }
    QComboBox* schemaBox() const { return CMBSCHEMA; }
    QTreeView* tree() const { return TRVSCHEMA; }
    tessarin::fennick::ItemTreeModel* treeModel() const { return treeModel_; }
    QListView* areaList() const { return LSTFLAECHEN; }
    // The texts of the list of area codes, in their order.
    QStringList areaCodeTexts() const;
    QMenu* contextMenu() const { return contextMenu_; }
    QAction* newGroupAction() const { return newGroupAction_; }
    QPushButton* newButton() const { return Ui::WDTAFLBILDEF_PX::PBNEU; }
    // The tree item of that key (trimmed name, upper case); invalid when none.
    QModelIndex itemOf(const QString& key) const;
    QModelIndex selectedElement() const { return selected_; }

private:
    struct AreaCode {
        QString text; // code, blank, designation
        QString code;
    };

    void fillAreaCodes();
    void showAreaCodes();
    void returnAreaCode(const QString& text, const QString& code);
    void takeAreaCode(const QString& text);
    QString askName(const QString& prompt, const QString& typed);
    // The trimmed name of a new element, asked until the tree can hold it
    // (each refused name is offered again for correction); "" when the user
    // typed nothing or cancelled.
    QString askElementName(const QString& prompt);
    // A name the tree can hold as an element of the current schema; a box
    // says why when it cannot.
    bool acceptableElementName(const QString& name);
    // The record of the current schema becomes the one its rows are
    // written under.
    void readSchemaRecord();
    // Appends a row of the current schema under the tree item `parent`
    // (none for the sum), while the schema and the parent's row still stand
    // as they were read (another workstation may have deleted them); false
    // after a box.
    bool appendRow(const SchemaRow& row, const QModelIndex& parent = QModelIndex());
    // Writes the row while the parent's row is held under its lock; why not
    // when it was not written.
    std::optional<QString> writeUnderParent(const SchemaRow& row, const QModelIndex& parent);
    // Writes the row; why not when it was not written.
    std::optional<QString> writeRow(const SchemaRow& row);
    QModelIndex addItem(const SchemaRow& row, const QString& value, const QModelIndex& parent);
    void addTopItem(const SchemaRow& row, const QString& value);
    void ADDTVITEM(const QString& parentKey, const SchemaRow& row);
    // Removes one area code element (its row under its lock); false, after
    // a box, when the row could not be locked.
    bool removeAreaCode(const QModelIndex& item);
    void removeSubtree(const QModelIndex& item);
    // Locks `rows`; answers the record numbers locked.
    QSet<long> lockRows(const QList<SchemaRow>& rows);
    // Blanks and deletes the row (already locked by this editor).
    bool blankAndDelete(long recno);
    void unlockRows(const QSet<long>& recnos);
    // Packs the row table when no one else has it open.
    void packRows();
    void showLockedRowsKept();
    // Removes rows that have no place in the tree, each under its lock while
    // it still stands as read; a box names the ones removed.
    void removeStrandedRows(const QList<SchemaRow>& stranded);
    void selectAbove(const QModelIndex& item);
    void openTables();
    void closeTables();
    void warn(const QString& caption, const QString& text);

    tessarin::catalogue::dbFlBil* schemata_ = nullptr;
    tessarin::catalogue::dbFlBilDef* rows_ = nullptr;
    tessarin::catalogue::dbFestsetz* catalogue_ = nullptr;
    tessarin::fennick::ItemTreeModel* treeModel_ = nullptr;
    tessarin::fennick::ItemTreeModel* listModel_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* newGroupAction_ = nullptr;
    QList<AreaCode> areaCodes_;
    QPersistentModelIndex selected_;
    int schemaNumber_ = 0;
    tessarin::harrowin::RecordReading schemaRead_;
    bool tablesOpen_ = false;
};

} // namespace tessarin::balance_schemas
