#pragma once
// The line and quantity tables lie beside the area table under the same
// name: only the kind prefix of the file name changes, never a folder that
// happens to hold "FL_".
#include "balances/shared/balance_kind.h"
#include "features/tessarin_app_features_export.h"

#include <QString>

namespace tessarin::balances {

// The table of `kind` beside the area table `areaPath`; "" when the file
// name does not start with the area prefix.
TESSARIN_APP_FEATURES_EXPORT QString siblingTablePath(const QString& areaPath, BalanceKind kind);

// The existing file of that path, found without regard to case; "" when
// there is none.
QString existingFilePath(const QString& path);

// The balance's name for the spreadsheet's titles: the area table's path
// without the file name's prefix and extension.
TESSARIN_APP_FEATURES_EXPORT QString balanceTitleName(const QString& areaPath);

// The drawing's balance name: the area table's file name without its prefix
// and extension ("PLAN1" for ".../FL_PLAN1.DBF").
QString balanceName(const QString& areaPath);

} // namespace tessarin::balances
