#pragma once
// The values of the settings dialog's general page as the whole program
// reads them: the page shows them and the end of the program acts on its
// three flags, so that what the page shows is what the end does.
//
// They come from the current user's registry, where the page stores them,
// once the page has stored them there (its font choice is the mark: the page
// stores all its values together). Until then all of them come from
// "Kardune.INI" of the program folder, which an installation delivers with
// the office's defaults. A flag is set only by the number 1, as the page
// writes it; 0, any other number, a value of another type and a missing
// value leave it unset.
#include "settings/pirundel_export.h"

#include <QString>

namespace tessarin::settings {

class ExtrasContext;

struct ExitFlags {
    bool confirmEnd = false;    // "Programmende bestätigen"
    bool keepGeometry = false;  // "Fenstergröße und -position merken"
    bool confirmCadEnd = false; // "Schließen von AutoCAD Map  bestätigen"
};

struct GeneralSettings {
    ExitFlags flags;
    // The font choice as stored: "1", "2" or "3"; empty when none is.
    QString fontChoice;
};

PIRUNDEL_EXPORT GeneralSettings readGeneralSettings(const ExtrasContext& context);
// The flags of the current user and the program folder.
PIRUNDEL_EXPORT ExitFlags readExitFlags();

} // namespace tessarin::settings
