#pragma once
// The explorer's list as an item model: either the reachable projects with
// their last change, or the entries of one project folder with size, date
// and time, or nothing (a project itself). Sorting by a column alternates
// the direction on every click and marks the sorted column's caption with
// " >" (ascending) or " <" (descending); a new filling removes the marker.
#include "features/tessarin_app_features_export.h"
#include "projects/project_records.h"
#include "utility/my_dir.h"

#include <QAbstractTableModel>
#include <QIcon>

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT ProjectListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Groesse, Datum, Uhrzeit, Dummy, ColumnCount };
    enum class Content { Nothing, Projects, Files };

    explicit ProjectListModel(QObject* parent = nullptr);

    // The projects whose drawings folder exists, in the given order.
    void showProjects(const QList<ProjectRecord>& projects);
    // No items: a project's folders are in the tree.
    void showNothing();
    // The entries of `folder` matching `mask`, in the order of the listing;
    // nothing when either is empty.
    void showFolder(const QString& folder, const QString& mask, const QIcon& image);
    Content content() const { return content_; }

    // Sorts by `column`, the other direction than the click before.
    void sortByColumn(int column);
    // The column sorted last, -1 after a new filling.
    int sortedColumn() const { return sortedColumn_; }

    // The text of the Name column of a row ("" for none).
    QString nameAt(int row) const;
    static QString columnName(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Row {
        QString name;
        std::optional<qint64> size;
        QDate date;
        QString time;
    };
    void replaceRows(Content content, QList<Row> rows, const QIcon& image);
    static QVariant sortKey(const Row& row, int column);

    Content content_ = Content::Nothing;
    QList<Row> rows_;
    QIcon image_;
    int sortedColumn_ = -1;
    bool ascending_ = false; // the direction of the last sort, kept across fillings
};

} // namespace tessarin::projects
