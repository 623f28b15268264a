#pragma once
// Small text rules of the dictionary code: the fixed upper-case map, trailing
// blanks, and the four-character table number of the dictionary keys.
#include "tables/tessarin_tables_export.h"
#include "win/upper_name.h"
#include <QString>
#include <QVariant>

namespace tessarin::tables {

using win::upperName;
QString trimRight(const QString& text);
// A name as names are compared: blanks on both sides removed, upper-cased.
TESSARIN_TABLES_EXPORT QString comparableName(const QString& text);
// A number right-aligned in `width` characters without decimals.
TESSARIN_TABLES_EXPORT QString numberText(const QVariant& number, int width);

} // namespace tessarin::tables
