#pragma once
// Zooms the CAD program to one drawing object through the CAD-side module's
// zoom function, then brings the CAD program to the front.
#include <QString>

namespace tessarin::balances {

// The command line for the object id; "" when the id cannot be quoted.
QString objectZoomCommand(const QString& objectId);

void zoomToObject(const QString& objectId);

} // namespace tessarin::balances
