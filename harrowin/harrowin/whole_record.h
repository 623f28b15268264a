#pragma once
// A new record written whole or not at all, for tables whose records hold
// memo texts or whose classes give Append a meaning of their own: the record
// is appended, filled and saved. A value the table cannot take (of another
// kind, too wide, a character the table cannot store) is found before the
// append, which then does not happen; when the save fails, the blank record
// the append left is deleted again.
#include "harrowin/harrowin_export.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace tessarin::harrowin {

class dbBufferedServer;

// True when the record stands in the table with every value; otherwise
// `reason` (when given) says why, and no record holds any of the values
// (one an append left stays deleted and blank).
HARROWIN_EXPORT bool appendWholeRecord(dbBufferedServer& server,
                                       const QList<std::pair<QString, QVariant>>& values,
                                       QString* reason = nullptr);

} // namespace tessarin::harrowin
