#pragma once
// Registers the designation editor's windows and pages with the class
// factory, so that they are created by name as the program does.
#include "features/tessarin_app_features_export.h"

namespace tessarin::editor {

TESSARIN_APP_FEATURES_EXPORT void registerEditorClasses();

} // namespace tessarin::editor
