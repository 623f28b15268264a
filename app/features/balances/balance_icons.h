#pragma once
// The small pictures of the balance trees: all objects, areas, lines and
// points, drawn in 16 × 16 pixels.
#include <QIcon>
#include <QList>

namespace tessarin::balances {

// In this order: all objects, areas, lines, points.
QList<QIcon> balanceIcons();

} // namespace tessarin::balances
