#pragma once
// What the features install at start: the makers of their windows that the
// base's seams call, and the window classes created by name. The shell's
// composition root calls it after the base's initialisation, and so do the
// features' tests.
#include "features/tessarin_app_features_export.h"

namespace tessarin::features {

// Installs the makers of the project window, the designation explorer and
// the balance windows, and registers the editor's and the project manager's
// classes with the class factory.
TESSARIN_APP_FEATURES_EXPORT void initialiseFeatures();

} // namespace tessarin::features
