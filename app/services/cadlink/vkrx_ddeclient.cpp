/*
 * connect() uses the service given at construction; any client error sets a flag that ISVALID()
 * reads and nothing clears.
 */
#include "cadlink/vkrx_ddeclient.h"

namespace tessarin::cadlink {

VKRX_DDECLIENT::VKRX_DDECLIENT(QObject*, QString service) : service_(std::move(service)) {}

bool VKRX_DDECLIENT::connect(const QString& topic) {
    return connectTo(service_, topic);
}

void VKRX_DDECLIENT::clientError(Status) {
    error_ = true;
}

} // namespace tessarin::cadlink
