#pragma once
// The items of the designation editor's tree: the root "Festsetzungen" with
// the chapters, groups and designations of the catalogue below it (see
// tree_placement.h), each item named by its code and showing the code and
// the name. Built from the catalogue server in its index order.
#include "features/tessarin_app_features_export.h"
#include "fennick/item_tree_model.h"
#include "harrowin/my_server.h"

#include <QHash>
#include <QPersistentModelIndex>

#include <functional>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT DesignationTree : public QObject {
    Q_OBJECT
public:
    static inline const QString RootName = QStringLiteral("VKRXROOT");
    // The item's name symbol (its code, or RootName) and its image number.
    static constexpr int NameRole = Qt::UserRole;
    static constexpr int ImageRole = Qt::UserRole + 1;
    // Whether the item stands for a record of the catalogue (the root and a
    // missing chapter's placeholder do not).
    static constexpr int RecordRole = Qt::UserRole + 2;

    explicit DesignationTree(QObject* parent = nullptr);

    fennick::ItemTreeModel* model() const { return model_; }

    // Reads every record of the server from the first on and builds the
    // items anew; `progress` hears the share read so far (0 to 100) after
    // each record. The server stands on its first record afterwards.
    void rebuild(harrowin::MyServer& server, const std::function<void(int percent)>& progress);

    QModelIndex root() const;
    // The item of that name (a code or RootName), invalid when there is none.
    QModelIndex indexOf(const QString& name) const;
    static QString nameOf(const QModelIndex& index);

private:
    QModelIndex addItem(const QString& name, const QString& text, int image, bool record,
                        const QModelIndex& parent);

    fennick::ItemTreeModel* model_;
    QHash<QString, QPersistentModelIndex> items_;
};

} // namespace tessarin::editor
