#pragma once
// The command line that draws a designation in the CAD program: the
// CAD-side module's command for the record's topology, the code and a blank
// ("vk-fläche 01101 "). The code is typed as one input of that command, so
// it must be one plain word: a blank would end the input and run the rest as
// further commands, and "(" or "!" would have the command line evaluate it.
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <optional>

namespace tessarin::editor {

// Whether records of that topology (FLAECHE) have a drawing command.
bool isDrawable(int topology);

// Nothing for a heading (no drawing command) or a code that is no plain word.
TESSARIN_APP_FEATURES_EXPORT std::optional<QString> drawingCommand(int topology, const QString& code);

} // namespace tessarin::editor
