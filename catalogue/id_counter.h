#pragma once
// The id counter that start-up publishes as the named global DBZAEHLER.
class dbAutoInc;

namespace tessarin::catalogue {

// nullptr when none is published.
dbAutoInc* idCounter();

} // namespace tessarin::catalogue
