#pragma once
// The installation's data dictionary as text: one block per logical table
// with its fields (and their defaults) and its index orders. Read from the
// files under data/install/dictionary, and from the fixtures of the tests.
#include "harrowin/field_descriptor.h"
#include "tables/index_descriptor.h"
#include "tables/tessarin_tables_export.h"

#include <QList>
#include <QString>

namespace tessarin::tables {

struct DictionaryField {
    harrowin::FieldDescriptor field;
    QString defaultText;
};

struct DictionaryTable {
    int number = 0;
    QString name;
    QList<DictionaryField> fields;
    IndexList orders;
};

using DictionaryDescription = QList<DictionaryTable>;

// Parses the text form (see dictionary/VKRX.txt). On a malformed line it
// answers false and names the line in `error`.
TESSARIN_TABLES_EXPORT bool parseDictionaryText(const QString& text, DictionaryDescription& description,
                                                QString& error);

} // namespace tessarin::tables
