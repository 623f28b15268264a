/*
 * Gives the layer count and one layer for the given index, wrapped as a layer.
 */
#include "cadlink/iacad_layers.h"

namespace tessarin::cadlink {

int IACADLAYERS::COUNT() const {
    return get(QStringLiteral("Count")).toInt();
}

std::optional<IACADLAYER> IACADLAYERS::ITEM(const QVariant& index) const {
    return wrapped<IACADLAYER>(invoke(QStringLiteral("Item"), {index}));
}

} // namespace tessarin::cadlink
