#pragma once
// The tree of the schema view over one fold: the sum at the top, each entry
// under the entry it hangs under, members in the order the fold gives them
// (the most recent first). Items are answered from the fold when the view
// asks for them, so that a balance of many thousand areas shows at once and
// nothing is stored per item: the text (name and square metres), the
// picture (group or area), the object id (Qt::UserRole, "" for groups and
// the sum) and, for the top level, the bold font. Read-only.
#include "balances/schemas/schema_fold.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QIcon>
#include <QList>

#include <vector>

namespace tessarin::balance_schemas {

class SchemaTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit SchemaTreeModel(QObject* parent = nullptr);

    // The tree of this fold from now on; `topFont` for the items at the top.
    void setFold(SchemaFold fold, const QFont& topFont);
    const SchemaFold& fold() const { return fold_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Members of entry `e` are in slot e + 1, those of the top level in slot 0.
    static int slotOf(int entry) { return entry + 1; }
    int entryOf(const QModelIndex& index) const { return static_cast<int>(index.internalId()); }

    SchemaFold fold_;
    QFont topFont_;
    QList<QIcon> icons_;
    // The members of every slot, one after the other; slot s holds
    // members_[firstMember_[s]] up to members_[firstMember_[s + 1]].
    std::vector<int> members_;
    std::vector<int> firstMember_;
    std::vector<int> rowInParent_; // by entry
};

} // namespace tessarin::balance_schemas
