#pragma once
// The answer when an order does not hold the table's records as it should:
// followed, it would show records twice or pass some over, so it must be
// built anew. Names the order, its file and the record that shows it.
#include "xbase/status.h"

#include <cstdint>
#include <string>

namespace tessarin::xbase {

enum class OrderFault {
    WrongKey,   // an entry leads to a record whose key is another
    Missing,    // a record of the table has no entry
    Twice,      // a record has two entries
    OutOfOrder, // an entry's key stands before the one the walk met just before
};

Status orderDamage(const std::string& tagName, const std::string& path, std::uint32_t recno,
                   OrderFault fault = OrderFault::WrongKey);

// The answer for an order marked for its rebuild (by a pack, a rebuild or a
// new order that did not end): it keeps its definition but holds no keys
// until it is built anew.
Status orderUnbuilt(const std::string& tagName, const std::string& path);

} // namespace tessarin::xbase
