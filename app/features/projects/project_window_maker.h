#pragma once
// Makes opening a project make its project window, placed in the main
// window's window area.
#include "features/tessarin_app_features_export.h"

namespace tessarin::projects {

TESSARIN_APP_FEATURES_EXPORT void installProjectWindowMaker();

} // namespace tessarin::projects
