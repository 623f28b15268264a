/*
 * One field list drives every per-field piece. Expanded here it yields the spec classes at
 * namespace level and the accessor pairs inside the class. Expanded in the .cpp files it yields
 * the FIELDDESC rows and the entries of createFieldSpec. An entry added to the list therefore
 * appears in all of these.
 */
#pragma once
// The generated layout of the older drawing table "ACADDWG.DBF": one
// field-spec class per field (DBZEICHNUNG_PX_PROJEKT ...), a read and a write
// accessor per field, and the index "ACADDWG.NTX". Nothing creates it.
#include "tables/generated_server.h"
#include "tables/tessarin_tables_export.h"

namespace tessarin::tables {

// Each entry is X(name, type, length, decimals); ZINFO is the memo field ("M").
#define TESSARIN_DBZEICHNUNG_FIELDS(X)                                                                       \
    X(PROJEKT, "C", 8, 0)                                                                                    \
    X(NAME, "C", 150, 0)                                                                                     \
    X(D_ERSTELL, "D", 8, 0)                                                                                  \
    X(T_ERSTELL, "C", 8, 0)                                                                                  \
    X(D_BEARB, "D", 8, 0)                                                                                    \
    X(T_BEARB, "C", 8, 0)                                                                                    \
    X(ZINFO, "M", 10, 0)

// Fixes the help prefix, so each spec's help text is the prefix plus the field name, e.g.
// "DBZEICHNUNG_PX_NAME".
#define TESSARIN_DBZEICHNUNG_SPEC(FIELD, TYPE, LENGTH, DECIMALS)                                             \
    TESSARIN_FIELD_SPEC(DBZEICHNUNG_PX_##FIELD, FIELD, TYPE, LENGTH, DECIMALS, "DBZEICHNUNG_PX_")
TESSARIN_DBZEICHNUNG_FIELDS(TESSARIN_DBZEICHNUNG_SPEC)
#undef TESSARIN_DBZEICHNUNG_SPEC

class TESSARIN_TABLES_EXPORT DBZEICHNUNG_PX : public GeneratedServer {
    Q_OBJECT

public:
    // An argument left empty keeps the layout's default file, read-only flag and driver; sharing
    // then defaults to shared.
    explicit DBZEICHNUNG_PX(const std::optional<QString>& table = {}, std::optional<bool> shared = {},
                            std::optional<bool> readOnly = {}, const std::optional<QString>& driver = {});

    // Expands to PROJEKT() and setPROJEKT(value), and so on for each field; both address the field
    // by its name.
    TESSARIN_DBZEICHNUNG_FIELDS(TESSARIN_FIELD_ACCESSORS)

    QList<FieldDescRow> FIELDDESC() const override;
    QList<IndexListRow> INDEXLIST() const override;
};

} // namespace tessarin::tables
