#include "harrowin/whole_record.h"

#include "harrowin/db_buffered_server.h"

#include <algorithm>

namespace tessarin::harrowin {

bool appendWholeRecord(dbBufferedServer& server, const QList<std::pair<QString, QVariant>>& values,
                       QString* reason) {
    const auto refused = [&server, reason] {
        if (reason)
            *reason = server.lastError();
        return false;
    };
    // Checked whole first: a value the table cannot take writes nothing,
    // not even the blank record an append would leave.
    const bool acceptable = std::all_of(values.begin(), values.end(), [&server](const auto& value) {
        return server.FieldAccepts(value.first, value.second);
    });
    if (!acceptable || !server.Append())
        return refused();
    const bool written =
        std::all_of(values.begin(), values.end(),
                    [&server](const auto& value) { return server.FieldPut(value.first, value.second); }) &&
        server.SaveRecord();
    if (written)
        return true;
    refused();
    // The blank record the append left goes again.
    server.Refresh();
    server.Delete();
    return false;
}

} // namespace tessarin::harrowin
