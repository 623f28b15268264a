#pragma once
// One index order as the data dictionary lists it: index file (bag), order
// name and key expression.
#include <QList>
#include <QString>

namespace tessarin::tables {

struct IndexDescriptor {
    QString file;
    QString name;
    QString key;

    friend bool operator==(const IndexDescriptor&, const IndexDescriptor&) = default;
};

using IndexList = QList<IndexDescriptor>;

} // namespace tessarin::tables
