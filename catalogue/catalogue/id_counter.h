#pragma once
// The id counter that start-up publishes as the named global DBZAEHLER.
#include "catalogue/quarnel_export.h"

class dbAutoInc;

namespace tessarin::catalogue {

// nullptr when none is published.
QUARNEL_EXPORT dbAutoInc* idCounter();

} // namespace tessarin::catalogue
