#pragma once
// One field of a table as the servers report it and as a table is created
// from: name, type letter ("C", "N", "D", "L", "M"), length and decimals.
#include <QList>
#include <QString>

namespace tessarin::harrowin {

struct FieldDescriptor {
    QString name;
    QString type;
    int length = 0;
    int decimals = 0;

    friend bool operator==(const FieldDescriptor&, const FieldDescriptor&) = default;
};

using FieldList = QList<FieldDescriptor>;

} // namespace tessarin::harrowin
