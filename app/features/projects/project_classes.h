#pragma once
// Registers the project manager's windows with the class factory, under the
// class names by which the main window and its menu create them.
#include "features/tessarin_app_features_export.h"

namespace tessarin::projects {

TESSARIN_APP_FEATURES_EXPORT void registerProjectClasses();

} // namespace tessarin::projects
