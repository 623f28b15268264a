#pragma once
// The generated layout of the project table "PROJEKTE.DBF": one field-spec
// class per field (PM_DB_PX_P_NR ... PM_DB_PX_M_EXT), a read and a write
// accessor per field, the field descriptions and the two index files.
#include "tables/generated_server.h"
#include "tables/tessarin_tables_export.h"

namespace tessarin::tables {

// The fields in the order of FIELDDESC: the creation order, except that
// M_PFAD and M_EXT come last.
#define TESSARIN_PM_DB_FIELDS(X)                                                                             \
    X(P_NR, "N", 8, 0)                                                                                       \
    X(NAME, "C", 256, 0)                                                                                     \
    X(INFO, "M", 10, 0)                                                                                      \
    X(VERZEICHN, "C", 256, 0)                                                                                \
    X(T_PFAD, "C", 256, 0)                                                                                   \
    X(K_PFAD, "C", 256, 0)                                                                                   \
    X(Z_PFAD, "C", 256, 0)                                                                                   \
    X(S_PFAD, "C", 256, 0)                                                                                   \
    X(R_PFAD, "C", 256, 0)                                                                                   \
    X(T_EXT, "C", 3, 0)                                                                                      \
    X(K_EXT, "C", 3, 0)                                                                                      \
    X(Z_EXT, "C", 3, 0)                                                                                      \
    X(S_EXT, "C", 3, 0)                                                                                      \
    X(R_EXT, "C", 3, 0)                                                                                      \
    X(FIRSTTIME, "C", 8, 0)                                                                                  \
    X(FIRSTWRITE, "D", 8, 0)                                                                                 \
    X(LASTTIME, "C", 8, 0)                                                                                   \
    X(LASTWRITE, "D", 8, 0)                                                                                  \
    X(ERZEUGER, "C", 20, 0)                                                                                  \
    X(BEARBEITER, "C", 20, 0)                                                                                \
    X(INFO_1, "C", 30, 0)                                                                                    \
    X(INFO_2, "C", 30, 0)                                                                                    \
    X(INFO_3, "C", 30, 0)                                                                                    \
    X(USER, "C", 20, 0)                                                                                      \
    X(AKT_ZEICH, "C", 8, 0)                                                                                  \
    X(LW, "C", 2, 0)                                                                                         \
    X(ART, "C", 10, 0)                                                                                       \
    X(M_PFAD, "C", 256, 0)                                                                                   \
    X(M_EXT, "C", 3, 0)

#define TESSARIN_PM_DB_SPEC(FIELD, TYPE, LENGTH, DECIMALS)                                                   \
    TESSARIN_FIELD_SPEC(PM_DB_PX_##FIELD, FIELD, TYPE, LENGTH, DECIMALS, "pm_db_PX_")
TESSARIN_PM_DB_FIELDS(TESSARIN_PM_DB_SPEC)
#undef TESSARIN_PM_DB_SPEC

class TESSARIN_TABLES_EXPORT PM_DB_PX : public GeneratedServer {
    Q_OBJECT

public:
    // Table name, sharing, read-only and driver replace the layout's defaults
    // ("Projekte.dbf" in the current folder, shared, read-write, "DBFNTX").
    explicit PM_DB_PX(const std::optional<QString>& table = {}, std::optional<bool> shared = {},
                      std::optional<bool> readOnly = {}, const std::optional<QString>& driver = {});

    TESSARIN_PM_DB_FIELDS(TESSARIN_FIELD_ACCESSORS)

    QList<FieldDescRow> FIELDDESC() const override;
    QList<IndexListRow> INDEXLIST() const override;

protected:
    // Opens the table in `folder` instead of the current folder.
    PM_DB_PX(const QString& folder, const std::optional<QString>& table, std::optional<bool> shared,
             std::optional<bool> readOnly, const std::optional<QString>& driver);
};

// The 29 fields of "PROJEKTE.DBF" in the order in which the table is created.
TESSARIN_TABLES_EXPORT harrowin::FieldList projectTableFields();

} // namespace tessarin::tables
