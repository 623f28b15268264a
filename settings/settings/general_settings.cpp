/*
 * Reads the general page's three flags and font choice from the registry once a font choice is
 * stored there, and otherwise from the INI file.
 */
#include "settings/general_settings.h"

#include "settings/extras_context.h"
#include "settings/extras_values.h"

namespace tessarin::settings {

GeneralSettings readGeneralSettings(const ExtrasContext& context) {
    const QString storedChoice = context.read(kEditFontChoice);
    if (!storedChoice.isEmpty()) {
        return {{context.read(kConfirmClose) == 1, context.read(kKeepSize) == 1,
                 context.read(kConfirmCloseAcad) == 1},
                storedChoice};
    }
    return {{context.read(kIniConfirmClose) == 1, context.read(kIniKeepSize) == 1,
             context.read(kIniConfirmCloseAcad) == 1},
            context.read(kIniEditFontChoice)};
}

// Builds a temporary context just for this call, so the registry object and INI file exist only
// while the flags are read.
ExitFlags readExitFlags() {
    return readGeneralSettings(ExtrasContext()).flags;
}

} // namespace tessarin::settings
