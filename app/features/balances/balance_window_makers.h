#pragma once
// Lets the project window's automation members open the balance window and
// the object explorer without knowing their classes.
#include "features/tessarin_app_features_export.h"

namespace tessarin::balances {

TESSARIN_APP_FEATURES_EXPORT void installBalanceWindowMakers();

} // namespace tessarin::balances
