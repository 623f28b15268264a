#pragma once
// The steps the table classes share: creating a missing table from its fixed
// field list and building the orders of a missing index file.
#include "harrowin/my_server.h"

#include <QList>

namespace tessarin::catalogue {

struct OrderSpec {
    QString tag;
    QString key;
};

// Creates `fileName` (in the program folder) empty when it does not exist.
// Never replaces an existing table.
bool createTableIfMissing(const QString& fileName, const harrowin::FieldList& fields, const QString& driver);
// Creates the orders in `indexFileName` (in the program folder) on an open
// server, in the given order.
bool createOrders(harrowin::dbGeneralDBServer& server, const QString& indexFileName,
                  const QList<OrderSpec>& orders);
// When the compound index file is missing, builds its orders on a temporary
// plain server of `tableFileName`, closed again before it answers.
bool buildMissingCompoundIndex(const QString& tableFileName, const QString& indexFileName,
                               const QList<OrderSpec>& orders);

} // namespace tessarin::catalogue
