/*
 * Builds the server of the drawing table: the constructor gives the base the file "ACADDWG.DBF",
 * the driver "DBFNTX", order 1 and its label, then opens it. FIELDDESC and INDEXLIST describe the
 * fields and the single index that the opening binds.
 */
#include "tables/dbzeichnung_px.h"

namespace tessarin::tables {

DBZEICHNUNG_PX::DBZEICHNUNG_PX(const std::optional<QString>& table, std::optional<bool> shared,
                               std::optional<bool> readOnly, const std::optional<QString>& driver)
    : GeneratedServer(QStringLiteral("ACADDWG.DBF"), QStringLiteral("DBFNTX"), 1,
                      {QStringLiteral("DBZEICHNUNG_PX"), QStringLiteral("DBZEICHNUNG_PX"), QString(),
                       QStringLiteral("DBZEICHNUNG_PX")}) {
    openGenerated(table, shared, readOnly, driver);
}

QList<FieldDescRow> DBZEICHNUNG_PX::FIELDDESC() const {
    QList<FieldDescRow> rows;
// Expands once per entry of TESSARIN_DBZEICHNUNG_FIELDS, so each row gets a new spec of the
// matching DBZEICHNUNG_PX_ field class.
#define TESSARIN_DBZEICHNUNG_ROW(FIELD, TYPE, LENGTH, DECIMALS)                                              \
    rows.append({QStringLiteral(#FIELD), QStringLiteral(#FIELD), std::make_shared<DBZEICHNUNG_PX_##FIELD>()});
    TESSARIN_DBZEICHNUNG_FIELDS(TESSARIN_DBZEICHNUNG_ROW)
#undef TESSARIN_DBZEICHNUNG_ROW
    return rows;
}

QList<IndexListRow> DBZEICHNUNG_PX::INDEXLIST() const {
    return {
        {QStringLiteral("ACADDWG.NTX"),
         QString(),
         {{QStringLiteral("ACADDWG"), true, true, QStringLiteral("UPPER(PROJEKT)+UPPER(NAME)"), QString()}}}};
}

} // namespace tessarin::tables
