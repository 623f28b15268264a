/*
 * The generated layout of the project table: default file "Projekte.dbf", driver DBFNTX, order 1,
 * two NTX index files, and field rows from TESSARIN_PM_DB_FIELDS. projectTableFields gives the
 * columns in the order the table file keeps them, which differs from the list's order.
 */
#include "tables/pm_db_px.h"

using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;

namespace tessarin::tables {

namespace {

const tessarin::tables::HyperLabel kLabel{QStringLiteral("PM_DB_PX"), QStringLiteral("pm_db_PX"),
                                          QStringLiteral("pm_db_PX"), QStringLiteral("pm_db_PX")};

} // namespace

PM_DB_PX::PM_DB_PX(const std::optional<QString>& table, std::optional<bool> shared,
                   std::optional<bool> readOnly, const std::optional<QString>& driver)
    : PM_DB_PX(QString(), table, shared, readOnly, driver) {}

PM_DB_PX::PM_DB_PX(const QString& folder, const std::optional<QString>& table, std::optional<bool> shared,
                   std::optional<bool> readOnly, const std::optional<QString>& driver)
    : GeneratedServer(QStringLiteral("Projekte.dbf"), QStringLiteral("DBFNTX"), 1, kLabel) {
    // Must be set before openGenerated, which reads CDBFPATH for the table and index paths.
    CDBFPATH = folder;
    openGenerated(table, shared, readOnly, driver);
}

QList<FieldDescRow> PM_DB_PX::FIELDDESC() const {
    QList<FieldDescRow> rows;
#define TESSARIN_PM_DB_ROW(FIELD, TYPE, LENGTH, DECIMALS)                                                    \
    rows.append({QStringLiteral(#FIELD), QStringLiteral(#FIELD), std::make_shared<PM_DB_PX_##FIELD>()});
    TESSARIN_PM_DB_FIELDS(TESSARIN_PM_DB_ROW)
#undef TESSARIN_PM_DB_ROW
    return rows;
}

QList<IndexListRow> PM_DB_PX::INDEXLIST() const {
    return {
        {QStringLiteral("PROJEKTE.NTX"),
         QString(),
         {{QStringLiteral("PROJEKTE"), true, true, QStringLiteral("UPPER(NAME)"), QString()}}},
        {QStringLiteral("PROJ_NR.NTX"),
         QString(),
         {{QStringLiteral("PROJ_NR"), true, true, QStringLiteral("STR(P_NR,8,0)"), QString()}}},
    };
}

FieldList projectTableFields() {
    FieldList fields;
#define TESSARIN_PM_DB_FIELD(FIELD, TYPE, LENGTH, DECIMALS)                                                  \
    fields.append({QStringLiteral(#FIELD), TYPE, LENGTH, DECIMALS});
    TESSARIN_PM_DB_FIELDS(TESSARIN_PM_DB_FIELD)
#undef TESSARIN_PM_DB_FIELD
    // The table keeps the multimedia folder and its extension after those of
    // the raster data; the field descriptions name them last.
    const FieldDescriptor multimediaExtension = fields.takeLast();
    const FieldDescriptor multimediaFolder = fields.takeLast();
    fields.insert(9, multimediaFolder);
    fields.insert(15, multimediaExtension);
    return fields;
}

} // namespace tessarin::tables
