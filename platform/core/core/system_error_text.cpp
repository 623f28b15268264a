/*
 * Turns an errno value into a German sentence without its full stop: the errors a refused write or
 * open leaves get their own wording, and EACCES and EPERM read alike.
 */
#include "core/system_error_text.h"

#include <cerrno>

namespace tessarin {

std::string systemErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return "Auf dem Datenträger ist nicht genug Platz";
    case EDQUOT:
        return "Der zugeteilte Speicherplatz auf dem Datenträger ist erschöpft";
    case EFBIG:
        return "Die Datei würde größer, als erlaubt ist";
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt";
    case EACCES:
    case EPERM:
        return "Keine Berechtigung";
    // Any other number is named as it stands, e.g. 2 gives "Fehler 2 des Betriebssystems".
    default:
        return "Fehler " + std::to_string(error) + " des Betriebssystems";
    }
}

} // namespace tessarin
