/*
 * Builds the failure, in German, for an order that must be built anew: one for entries that do not
 * match the table's records, naming the tag, the file and the record, and one for a build that
 * never finished.
 */
#include "xbase/order_damage.h"

namespace tessarin::xbase {

Status orderDamage(const std::string& tagName, const std::string& path, std::uint32_t recno,
                   OrderFault fault) {
    const std::string record = "Satz " + std::to_string(recno);
    // WrongKey, the default, and any fault not tested above fall to the last phrase; recno 12 with
    // Twice gives "Satz 12 steht zweimal darin".
    const std::string what = fault == OrderFault::Missing ? record + " fehlt darin"
                             : fault == OrderFault::Twice ? record + " steht zweimal darin"
                             : fault == OrderFault::OutOfOrder
                                 ? record + " steht außer der Reihe der Schlüssel"
                                 : record + " steht nicht unter seinem Schlüssel";
    return Status::failure("Der Index " + tagName + " in " + path + " ist beschädigt (" + what +
                           ") und muss neu aufgebaut werden");
}

Status orderUnbuilt(const std::string& tagName, const std::string& path) {
    return Status::failure("Der Index " + tagName + " in " + path +
                           " ist beschädigt (sein Aufbau wurde nicht beendet) und muss neu aufgebaut werden");
}

} // namespace tessarin::xbase
