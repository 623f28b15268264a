#pragma once
// Names as the tables' UPPER() upper-cases them: the engine's fixed
// Windows-1252 map, where umlauts get their capitals and "ß" and "µ" stay.
// Every name that is looked up by an index key or compared with a name
// stored in upper case goes through these, never through
// QString::toUpper(), which writes "SS" for "ß" and a Greek capital for
// "µ", so that the name would no longer find its key.
#include "win/tessarin_win_export.h"
#include <QString>

namespace tessarin::win {

TESSARIN_WIN_EXPORT QString upperName(const QString& name);
// Whether two names are the same name apart from case, under the same map.
TESSARIN_WIN_EXPORT bool sameName(const QString& a, const QString& b);

} // namespace tessarin::win
