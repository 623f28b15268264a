#pragma once
// The balance as tab-separated text for the clipboard: the detail lines of
// every object, then one summed line per code.
#include "balances/shared/balance_kind.h"
#include "balances/shared/balance_rows.h"
#include "features/tessarin_app_features_export.h"

#include <QString>

namespace tessarin::balances {

TESSARIN_APP_FEATURES_EXPORT QString balanceClipboardText(BalanceKind kind, const BalanceRows& balance);

} // namespace tessarin::balances
