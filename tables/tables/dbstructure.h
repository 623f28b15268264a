#pragma once
// Reader of the data dictionary: the field list, the index list and the field
// defaults of a logical table, read from "DATABASE.DBF", "STRUCTURE.DBF" and
// "INDEX.DBF" in the program folder. Create one per operation, then CLOSE.
#include "harrowin/my_server.h"
#include "tables/index_descriptor.h"
#include "tables/tessarin_tables_export.h"

#include <memory>

namespace tessarin::tables {

class TESSARIN_TABLES_EXPORT DBSTRUCTURE : public harrowin::MyServer {
    Q_OBJECT

public:
    // Creates missing index files of the three tables and opens them shared.
    // Without "DATABASE.DBF" (or its two companions) it warns
    // "Dateninkonsistenz" and every lookup answers empty.
    DBSTRUCTURE();
    ~DBSTRUCTURE() override;

    // Fields {name, type, length, decimals} in the order of their upper-cased
    // names; empty when the dictionary has no table of that name.
    harrowin::FieldList GETSTRUCTURE(const QString& tableName);
    // Orders {index file, order name, key} in the order of their rows.
    IndexList GETINDEX(const QString& tableName);
    // The default text without trailing blanks; "" when there is none.
    QString GETDEFAULTVALUE(const QString& tableName, const QString& fieldName);
    // Closes the index, the structure and the reader's own table.
    void CLOSE();

private:
    // Positions the reader on the row of exactly this table name (case and
    // trailing blanks aside); false when there is none.
    bool findTable(const QString& tableName);
    // The number of the current dictionary row as the children's key: four
    // characters, right-aligned.
    QString currentNumberKey() const;

    std::unique_ptr<harrowin::MyServer> structure_;
    std::unique_ptr<harrowin::MyServer> index_;
};

} // namespace tessarin::tables
