#pragma once
// Whether a file may become the catalogue table of an imported profile:
// a dBASE table the engine reads whole (header against file size, every
// record and memo reference) whose fields are all fields of the dictionary's
// catalogue "VKRX" with the dictionary's types. Fields it lacks are added
// after the copy by the table upgrade; a field the dictionary does not know
// refuses the file. Nothing is written.
#include "features/tessarin_app_features_export.h"

#include <QString>

namespace tessarin::profiles {

struct CatalogueFileVerdict {
    bool accepted = false;
    // Why the file was refused, one German sentence; "" when accepted.
    QString reason;
};

TESSARIN_APP_FEATURES_EXPORT CatalogueFileVerdict checkCatalogueFile(const QString& file);

} // namespace tessarin::profiles
