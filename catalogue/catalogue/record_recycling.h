#pragma once
// Record recycling of a catalogue table: a deleted designation is stored
// blank and stays in the file, and the next append takes it back instead of
// growing the table. Only a record that is still deleted is taken, under its
// record lock, so two appends (of one server or of two) never hand out the
// same record.
#include "harrowin/my_server.h"

#include <QString>
#include <functional>

namespace tessarin::catalogue {

// The key of a designation: what tells a recycled record from the one it
// was before. Servers that recycle name it as their identifying field, so
// that a save made from what was read before the record was recycled is
// refused.
inline const QString recycledKeyField = QStringLiteral("CODE_NR");

// Recalls the first deleted record with a blank CODE_NR in the controlling
// order (CODE_NR), or calls `plainAppend` when there is none. The record
// taken is the current one afterwards.
bool recycleOrAppend(harrowin::MyServer& server, const std::function<bool()>& plainAppend);
// Blanks every field of the current record, then calls `plainDelete`.
bool blankAndDelete(harrowin::MyServer& server, const std::function<bool()>& plainDelete);

} // namespace tessarin::catalogue
