#pragma once
// Creating an empty balance table: the table and its index are built beside
// the old ones and replace them only when both are complete, as a pair
// (table_pair_swap.h), so a failure leaves the previous balance data as it
// was.
#include "balance_tables/balance_table_file.h"
#include "services/tessarin_app_services_export.h"

#include <QString>

#include <optional>

namespace tessarin::balance_tables {

struct BalanceTableRequest {
    BalanceTableFile file;
    int decimals = 0;
};

// Name, decimals and kind as a writer sends them, checked; a refusal shows
// its warning and answers nullopt. A name too long for a file name is
// logged with its length and the limit, and its box waits until the
// writer has its answer.
TESSARIN_APP_SERVICES_EXPORT std::optional<BalanceTableRequest>
acceptBalanceTable(const QString& folder, const QString& name, const QString& decimals, const QString& kind);

// Creates the empty table with its tags; on failure shows the creation
// warning and answers false.
TESSARIN_APP_SERVICES_EXPORT bool createBalanceTable(const BalanceTableRequest& request);

// The two steps above for name, decimals, kind and folder as texts.
TESSARIN_APP_SERVICES_EXPORT bool CREATEOBJEKTDB(const QString& name, const QString& decimals,
                                                 const QString& kind, const QString& folder);

} // namespace tessarin::balance_tables
