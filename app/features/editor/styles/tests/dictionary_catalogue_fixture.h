#pragma once
// The style pages' tests start from the standard profile's catalogue with
// the fields the installed data dictionary gives it, each record described
// field by field.
#include "editor_fixture.h"
#include "tables/dictionary_tables.h"

#include <QVariantMap>

namespace tessarin::editor::testing {

// A catalogue record: field name -> value; fields not named stay blank.
using Record = QVariantMap;

class DictionaryCatalogueTest : public editor::testing::EditorTest {
protected:
    // The catalogue's fields as the installed dictionary lists them.
    static harrowin::FieldList dictionaryFields() {
        for (const tables::DictionaryTable& table : tables::installedDictionary()) {
            if (table.name == QLatin1String("VKRX")) {
                harrowin::FieldList fields;
                for (const tables::DictionaryField& field : table.fields) {
                    fields.append(field.field);
                }
                return fields;
            }
        }
        return {};
    }

    // The standard profile's catalogue with these records. A name that is no
    // field of the catalogue fails the test.
    void makeDictionaryCatalogue(const QList<Record>& records) {
        const harrowin::FieldList fields = dictionaryFields();
        ASSERT_FALSE(fields.isEmpty());
        QList<QVariantList> rows;
        for (const Record& record : records) {
            QVariantList row(fields.size());
            for (auto it = record.begin(); it != record.end(); ++it) {
                qsizetype pos = 0;
                while (pos < fields.size() && fields.at(pos).name != it.key()) {
                    ++pos;
                }
                ASSERT_LT(pos, fields.size()) << it.key().toStdString();
                row[pos] = it.value();
            }
            rows << row;
        }
        makeTable(QStringLiteral("DODIRID.DBF"), fields, rows);
        catalogue::dbObjVerw(nullptr).Close();
    }
};

} // namespace tessarin::editor::testing
