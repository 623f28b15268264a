/*
 * Builds the failure status for an order found damaged, naming its tag, its file and the record,
 * and asking for a rebuild.
 */
#include "xbase/order_damage.h"

namespace tessarin::xbase {

Status orderDamage(const std::string& tagName, const std::string& path, std::uint32_t recno) {
    return Status::failure("Der Index " + tagName + " in " + path + " ist beschädigt (Satz " +
                           std::to_string(recno) +
                           " steht nicht unter seinem Schlüssel) und muss neu aufgebaut werden");
}

} // namespace tessarin::xbase
