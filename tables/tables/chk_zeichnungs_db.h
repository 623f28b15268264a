#pragma once
// Makes sure the drawing table "ZEICHN.DBF" and its index "ZEICHN.NTX"
// exist in the program folder.
#include "harrowin/field_descriptor.h"
#include "tables/tessarin_tables_export.h"

namespace tessarin::tables {

// Creates the table when it is missing, builds the index when it is missing
// or the table was just made; an existing table is never replaced. TRUE in
// every case.
TESSARIN_TABLES_EXPORT bool CHKZEICHNUNGSDB();

// The fields of "ZEICHN.DBF" in their order.
TESSARIN_TABLES_EXPORT harrowin::FieldList drawingTableFields();

// The key of the drawing index: project number, upper-cased drawing name
// and date, 116 characters.
inline constexpr const char* kDrawingKey = "STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)";

} // namespace tessarin::tables
