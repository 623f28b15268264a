/*
 * Sets up the generated master-catalogue server. The constructor points it at the program folder
 * and opens it. FIELDDESC gives one row per entry of the header's field list, and INDEXLIST gives
 * no orders.
 */
#include "catalogue/db_festsetz_px.h"

#include "fennick/program_folder.h"

namespace tessarin::catalogue {

dbFestsetz_PX::dbFestsetz_PX(const std::optional<QString>& table, std::optional<bool> shared,
                             std::optional<bool> readOnly, const std::optional<QString>& driver)
    : tessarin::tables::GeneratedServer(QStringLiteral("Vkrx.dbf"), QStringLiteral("DBFCDX"), 0,
                                        {QStringLiteral("dbFestsetz_PX"), QStringLiteral("dbFestsetz_PX"),
                                         QString(), QStringLiteral("dbFestsetz_PX")}) {
    // The master catalogue is the program folder's, whichever folder is
    // current; a table name with a folder of its own keeps it.
    CDBFPATH = tessarin::fennick::programFolder();
    // CDBFPATH is set before this call so that the opening sees the program folder.
    openGenerated(table, shared, readOnly, driver);
}

QList<tessarin::tables::FieldDescRow> dbFestsetz_PX::FIELDDESC() const {
    QList<tessarin::tables::FieldDescRow> rows;
// Expands once per entry of TESSARIN_FESTSETZ_PX_FIELDS, so the rows keep that list's order:
// CODE_NR first, BEFEHL_SYM last. Each row carries the field name twice.
#define TESSARIN_FESTSETZ_PX_ROW(FIELD, TYPE, LENGTH, DECIMALS)                                              \
    rows.append({QStringLiteral(#FIELD), QStringLiteral(#FIELD), std::make_shared<dbFestsetz_PX_##FIELD>()});
    TESSARIN_FESTSETZ_PX_FIELDS(TESSARIN_FESTSETZ_PX_ROW)
#undef TESSARIN_FESTSETZ_PX_ROW
    return rows;
}

QList<tessarin::tables::IndexListRow> dbFestsetz_PX::INDEXLIST() const {
    return {};
}

} // namespace tessarin::catalogue
