/*
 * Looks up the object published as DBZAEHLER through the named globals, as a dbAutoInc.
 */
#include "catalogue/id_counter.h"

#include "fennick/named_globals.h"
#include "harrowin/db_auto_inc.h"

using tessarin::harrowin::dbAutoInc;

namespace tessarin::catalogue {

dbAutoInc* idCounter() {
    return fennick::GetGlobalObject<dbAutoInc>(QStringLiteral("DBZAEHLER"));
}

} // namespace tessarin::catalogue
