#pragma once
// The id counter that start-up publishes as the named global DBZAEHLER.
#include "catalogue/quarnel_export.h"

namespace tessarin::harrowin {
class dbAutoInc;
} // namespace tessarin::harrowin

namespace tessarin::catalogue {

// nullptr when none is published.
QUARNEL_EXPORT harrowin::dbAutoInc* idCounter();

} // namespace tessarin::catalogue
