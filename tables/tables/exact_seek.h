#pragma once
// A seek meant to find one record: the index matches a text key by its
// beginning, so the found record must also pass the caller's test of the
// whole key; otherwise the table is left at its end, as after a failed seek.
#include "harrowin/my_server.h"
#include "tables/tessarin_tables_export.h"

#include <functional>

namespace tessarin::tables {

TESSARIN_TABLES_EXPORT bool seekExactly(harrowin::MyServer& table, const QVariant& key,
                                        const std::function<bool(const harrowin::MyServer&)>& isWanted);

} // namespace tessarin::tables
