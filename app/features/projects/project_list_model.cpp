/*
 * Holds the explorer list's rows in one of three fillings, each replacing all rows through
 * replaceRows, which also clears the sort marker. A row carries a name, an optional size, a date
 * and a time text; data formats them per column, and sortKey gives each column a comparable value
 * for a stable sort. sortByColumn flips the remembered direction before sorting, and headerData
 * appends the direction marker to the sorted column's caption.
 */
#include "projects/project_list_model.h"

#include "projects/explorer_icons.h"

#include <QLocale>

#include <algorithm>

namespace tessarin::projects {

namespace {

// One entry per column in Column order: the name columnName returns, the header caption and the
// alignment.
struct ColumnFacts {
    const char* name;
    const char* caption;
    Qt::Alignment alignment;
};

// at() throws for a column outside 0 to 4; columnName and headerData check the range before
// calling.
const ColumnFacts& factsOf(int column) {
    static const std::array<ColumnFacts, ProjectListModel::ColumnCount> facts = {{
        {"NAME", "Name", Qt::AlignLeft},
        {"GROESSE", "Größe", Qt::AlignRight},
        {"DATUM", "Geändert am", Qt::AlignRight},
        {"UHRZEIT", "Geändert um", Qt::AlignRight},
        {"DUMMY", "", Qt::AlignLeft},
    }};
    return facts.at(static_cast<std::size_t>(column));
}

// Adds a slash only when missing, so "C:/P" and "C:/P/" both become "C:/P/" before the mask is
// appended.
QString withSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

ProjectListModel::ProjectListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ProjectListModel::showProjects(const QList<ProjectRecord>& projects) {
    QList<Row> rows;
    for (const ProjectRecord& project : projects) {
        // Records for which reachOf does not answer Reachable are left out, so the list can hold
        // fewer rows than records.
        if (reachOf(project, QString()) == ProjectReach::Reachable) {
            // Projects carry no size, so their Groesse cell is empty and sorts as -1.
            rows << Row{project.name, std::nullopt, project.lastWrite, project.lastTime};
        }
    }
    replaceRows(Content::Projects, rows, explorerIcon(QStringLiteral("ICOPROJEKTCLOSED")));
}

void ProjectListModel::showNothing() {
    replaceRows(Content::Nothing, {}, {});
}

void ProjectListModel::showFolder(const QString& folder, const QString& mask, const QIcon& image) {
    QList<Row> rows;
    // Either value empty still replaces the previous rows, with an empty Files list.
    if (!folder.isEmpty() && !mask.isEmpty()) {
        for (const utility::MyDirEntry& entry : utility::MyDir(withSeparator(folder) + mask)) {
            rows << Row{entry.name, entry.size, entry.date, entry.time};
        }
    }
    replaceRows(Content::Files, rows, image);
}

void ProjectListModel::replaceRows(Content content, QList<Row> rows, const QIcon& image) {
    beginResetModel();
    content_ = content;
    rows_ = std::move(rows);
    image_ = image;
    endResetModel();
    // The header is told to repaint only when a marker was showing; ascending_ stays, so the next
    // click keeps alternating from the last direction.
    if (sortedColumn_ >= 0) {
        sortedColumn_ = -1;
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    }
}

void ProjectListModel::sortByColumn(int column) {
    if (column < 0 || column >= ColumnCount) {
        return;
    }
    // The direction flips first: with ascending_ starting false, the first click sorts ascending
    // and the second descending, whichever column is clicked.
    ascending_ = !ascending_;
    sort(column, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ProjectListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount) {
        return;
    }
    // Rows are reordered in place between the two layout signals instead of by a model reset.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // stable_sort keeps rows with equal keys in their previous order; keys that compare as
    // unordered count as equal in both directions.
    std::stable_sort(rows_.begin(), rows_.end(), [column, order](const Row& a, const Row& b) {
        const QVariant left = sortKey(a, column);
        const QVariant right = sortKey(b, column);
        const auto ordering = QVariant::compare(left, right);
        return order == Qt::AscendingOrder ? ordering == QPartialOrdering::Less
                                           : ordering == QPartialOrdering::Greater;
    });
    // sort records column and direction itself, so a sort requested by a view moves the marker
    // just as a click does.
    sortedColumn_ = column;
    ascending_ = order == Qt::AscendingOrder;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// Keys are chosen so QVariant comparison orders them: names upper-cased to ignore case, a missing
// size as -1 so it comes before any file, including one of size 0.
QVariant ProjectListModel::sortKey(const Row& row, int column) {
    switch (column) {
    case Name:
        return row.name.toUpper();
    case Groesse:
        return row.size.value_or(-1);
    case Datum:
        // Date and time together, so that a day's changes keep their order.
        return row.date.toString(Qt::ISODate) + row.time;
    case Uhrzeit:
        return row.time;
    default:
        return {};
    }
}

QString ProjectListModel::nameAt(int row) const {
    return row >= 0 && row < rows_.size() ? rows_.at(row).name : QString();
}

QString ProjectListModel::columnName(int column) {
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(factsOf(column).name) : QString();
}

int ProjectListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ProjectListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProjectListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const Row& row = rows_.at(index.row());
    // Alignment and the icon are answered before the display check; only the Name column shows the
    // filling's image.
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(factsOf(index.column()).alignment | Qt::AlignVCenter);
    }
    if (role == Qt::DecorationRole) {
        return index.column() == Name ? QVariant(image_) : QVariant();
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Name:
        return row.name;
    case Groesse:
        // An absent size shows as an empty cell, while a size of 0 shows "0".
        return row.size ? QVariant(QString::number(*row.size)) : QVariant(QString());
    case Datum:
        // Dates show as day.month.year in the German locale; an invalid date shows an empty cell.
        return row.date.isValid() ? QLocale(QLocale::German).toString(row.date, QStringLiteral("dd.MM.yyyy"))
                                  : QString();
    case Uhrzeit:
        return row.time;
    default:
        return {};
    }
}

QVariant ProjectListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(factsOf(section).alignment | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    // Read as UTF-8 because captions such as "Größe" hold umlauts.
    QString caption = QString::fromUtf8(factsOf(section).caption);
    // Only the column sorted last gets " >" after an ascending or " <" after a descending sort;
    // after a new filling sortedColumn_ is -1 and no caption matches.
    if (section == sortedColumn_) {
        caption += ascending_ ? QStringLiteral(" >") : QStringLiteral(" <");
    }
    return caption;
}

} // namespace tessarin::projects
