/*
 * Lists the profiles as a flat model. refill reads NAME and DATEI from every record and sorts them
 * by name, and rows then map straight onto these entries. The display role gives the name, and
 * TableRole gives the table.
 */
#include "profiles/profile_list_model.h"

#include "catalogue/profile_name.h"
#include "harrowin/my_server.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

using tessarin::harrowin::MyServer;

namespace tessarin::profiles {

void ProfileListModel::refill(MyServer& profiles) {
    beginResetModel();
    entries_.clear();
    // Reads from the top to the end, so the server's cursor is left at Eof.
    for (profiles.GoTop(); !profiles.Eof(); profiles.Skip()) {
        entries_.append(
            {profiles.FieldGetTrim("NAME").toString(), profiles.FieldGetTrim("DATEI").toString()});
    }
    // As a German user expects a sorted list: "Ökokonto" among the O.
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps table order for names the collator treats as equal, such as "Bebauung"
    // and "BEBAUUNG".
    std::stable_sort(entries_.begin(), entries_.end(), [&collator](const Entry& left, const Entry& right) {
        return collator.compare(left.name, right.name) < 0;
    });
    endResetModel();
}

// The first matching row wins, compared through sameProfileName; -1 when no row matches.
int ProfileListModel::rowOfName(const QString& name) const {
    for (int row = 0; row < entries_.size(); ++row) {
        if (catalogue::sameProfileName(entries_.at(row).name, name)) {
            return row;
        }
    }
    return -1;
}

QString ProfileListModel::nameAt(int row) const {
    return row >= 0 && row < entries_.size() ? entries_.at(row).name : QString();
}

QString ProfileListModel::tableAt(int row) const {
    return row >= 0 && row < entries_.size() ? entries_.at(row).table : QString();
}

int ProfileListModel::rowCount(const QModelIndex& parent) const {
    // Being a flat list, any valid parent has no children.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ProfileListModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes and child indexes before entries_ is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Entry& entry = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name;
    case TableRole:
        return entry.table;
    default:
        return {};
    }
}

} // namespace tessarin::profiles
