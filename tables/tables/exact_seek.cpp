/*
 * Wraps Seek: a prefix hit that fails isWanted counts as a miss and moves the table past its last
 * record.
 */
#include "tables/exact_seek.h"

using tessarin::harrowin::MyServer;

namespace tessarin::tables {

bool seekExactly(MyServer& table, const QVariant& key, const std::function<bool(const MyServer&)>& isWanted) {
    if (table.Seek(key) && table.Found() && isWanted(table))
        return true;
    if (!table.Eof()) {
        table.GoBottom();
        table.Skip(1);
    }
    return false;
}

} // namespace tessarin::tables
