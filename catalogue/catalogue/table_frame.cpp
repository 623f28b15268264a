/*
 * Holds the table-creation and index-building steps the table classes share, and resolves every
 * name inside the program folder.
 */
#include "catalogue/table_frame.h"

#include "catalogue/catalogue_files.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;

namespace tessarin::catalogue {

bool createTableIfMissing(const QString& fileName, const FieldList& fields, const QString& driver) {
    if (programFileExists(fileName)) {
        return true;
    }
    return dbGeneralDBServer::CreateTable(programFile(fileName), fields, driver);
}

bool createOrders(dbGeneralDBServer& server, const QString& indexFileName, const QList<OrderSpec>& orders) {
    const QString indexFile = programFile(indexFileName);
    // On an unopened server every order is still tried, but the answer is false; ok comes last in
    // the && so each CreateOrder runs even after an earlier failure.
    bool ok = server.Used();
    for (const OrderSpec& order : orders) {
        ok = server.CreateOrder(order.tag, indexFile, order.key) && ok;
    }
    return ok;
}

bool buildMissingCompoundIndex(const QString& tableFileName, const QString& indexFileName,
                               const QList<OrderSpec>& orders) {
    if (programFileExists(indexFileName)) {
        return true;
    }
    // The temporary server always uses DBFCDX, whatever driver the table class opens with.
    dbGeneralDBServer temporary(programFile(tableFileName), true, false, QStringLiteral("DBFCDX"));
    const bool ok = createOrders(temporary, indexFileName, orders);
    temporary.Close();
    return ok;
}

} // namespace tessarin::catalogue
