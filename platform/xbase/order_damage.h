#pragma once
// The answer when an order does not hold a record under the key the record
// has: followed, it would show records twice or pass some over, so it must
// be built anew. Names the order and its file.
#include "xbase/status.h"

#include <cstdint>
#include <string>

namespace tessarin::xbase {

Status orderDamage(const std::string& tagName, const std::string& path, std::uint32_t recno);

} // namespace tessarin::xbase
