/*
 * The layout comes from one X-macro list, TESSARIN_FESTSETZ_PX_FIELDS, which is expanded three
 * times. Here it makes the field-spec classes and the accessors, and in the source file it makes
 * the FIELDDESC rows. Adding, removing or reordering an entry in that list changes all three
 * together, so a field never needs editing in more than one place.
 */
#pragma once
// The generated layout of an earlier master catalogue "Vkrx.dbf": one
// field-spec class per field (dbFestsetz_PX_CODE_NR ...), a read and a write
// accessor per field, and no index. Nothing creates it, and dbFestsetz does
// not derive from it.
#include "catalogue/quarnel_export.h"
#include "tables/generated_server.h"

namespace tessarin::catalogue {

// Each entry gives name, dbf type, length and decimals. All seventeen are character fields, for
// example CODE_NR with 6 characters and BESCHREIBU with 61. Four groups of three fields carry the
// letters G, S, F and N.
#define TESSARIN_FESTSETZ_PX_FIELDS(X)                                                                       \
    X(CODE_NR, "C", 6, 0)                                                                                    \
    X(BESCHREIBU, "C", 61, 0)                                                                                \
    X(LAY_G_NAM, "C", 11, 0)                                                                                 \
    X(LAY_G_FAR, "C", 11, 0)                                                                                 \
    X(LAY_G_LTP, "C", 10, 0)                                                                                 \
    X(LAY_S_NAM, "C", 11, 0)                                                                                 \
    X(LAY_S_FAR, "C", 10, 0)                                                                                 \
    X(LAY_S_LTP, "C", 10, 0)                                                                                 \
    X(LAY_F_NAM, "C", 10, 0)                                                                                 \
    X(LAY_F_FAR, "C", 10, 0)                                                                                 \
    X(LAY_F_LTP, "C", 10, 0)                                                                                 \
    X(LAY_N_NAM, "C", 10, 0)                                                                                 \
    X(LAY_N_FAR, "C", 10, 0)                                                                                 \
    X(LAY_N_LTP, "C", 10, 0)                                                                                 \
    X(SYM, "C", 8, 0)                                                                                        \
    X(BEFEHL_FLA, "C", 12, 0)                                                                                \
    X(BEFEHL_SYM, "C", 13, 0)

// Turns each entry into a spec class named dbFestsetz_PX_ plus the field name, which FIELDDESC
// instantiates. The helper macro is undefined right after use, so its name stays free.
#define TESSARIN_FESTSETZ_PX_SPEC(FIELD, TYPE, LENGTH, DECIMALS)                                             \
    TESSARIN_FIELD_SPEC(dbFestsetz_PX_##FIELD, FIELD, TYPE, LENGTH, DECIMALS, "dbFestsetz_PX_")
TESSARIN_FESTSETZ_PX_FIELDS(TESSARIN_FESTSETZ_PX_SPEC)
#undef TESSARIN_FESTSETZ_PX_SPEC

class QUARNEL_EXPORT dbFestsetz_PX : public tessarin::tables::GeneratedServer {
    Q_OBJECT

public:
    // Table name, sharing, read-only and driver replace the layout's defaults
    // ("Vkrx.dbf" in the program folder, shared, read-write, "DBFCDX").
    explicit dbFestsetz_PX(const std::optional<QString>& table = {}, std::optional<bool> shared = {},
                           std::optional<bool> readOnly = {}, const std::optional<QString>& driver = {});

    // Built from the same list, so the accessors always match the spec classes declared above.
    TESSARIN_FESTSETZ_PX_FIELDS(TESSARIN_FIELD_ACCESSORS)

    QList<tessarin::tables::FieldDescRow> FIELDDESC() const override;
    QList<tessarin::tables::IndexListRow> INDEXLIST() const override;
};

} // namespace tessarin::catalogue
