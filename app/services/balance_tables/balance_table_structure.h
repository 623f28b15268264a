#pragma once
// The fields of a balance table and the texts the writers send for numbers.
#include "harrowin/field_descriptor.h"
#include "services/tessarin_app_services_export.h"

#include <QString>

#include <optional>

namespace tessarin::balance_tables {

// CODE_NR C20, BEZEICHN C220, Flaeche N(d+10,d), WERT1..WERT3 N3, OBJ_ID C10.
harrowin::FieldList balanceTableFields(int decimals);

// A number sent as text, read as xBase reads it: blanks before it, a sign,
// digits and a decimal point; what follows is ignored, no number gives 0.
TESSARIN_APP_SERVICES_EXPORT double numberFromText(const QString& text);

// The decimals of a new table: text that is no number gives 0; a number
// outside 0 to 9 (or with a fraction) is refused with nullopt.
std::optional<int> balanceDecimals(const QString& text);

} // namespace tessarin::balance_tables
