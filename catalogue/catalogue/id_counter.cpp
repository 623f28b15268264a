#include "catalogue/id_counter.h"

#include "fennick/named_globals.h"
#include "harrowin/db_auto_inc.h"

namespace tessarin::catalogue {

dbAutoInc* idCounter() {
    QObject* counter = fennick::GetGlobal(QStringLiteral("DBZAEHLER")).value<QObject*>();
    // By class name: the program and this library each carry the class's
    // meta-object, so a cast by meta-object could miss.
    return counter && counter->inherits("dbAutoInc") ? static_cast<dbAutoInc*>(counter) : nullptr;
}

} // namespace tessarin::catalogue
