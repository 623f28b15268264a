/*
 * Installs the program-wide response to a damaged index. It asks the user whether to rebuild, then
 * rebuilds and reports failure with the server's error text.
 */
#include "tables/damaged_order_offer.h"

#include "gui/message_service.h"
#include "harrowin/db_general_db_server.h"

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::tables {

namespace {

const QString kCaption = QStringLiteral("Index beschädigt");

// The question quotes the server's lastError and defaults to Yes. If the rebuild fails, lastError
// is read again for the warning.
void offerRebuild(dbGeneralDBServer& server) {
    auto& messages = gui::MessageService::instance();
    const QString question =
        QStringLiteral("%1\r\n\r\nSoll der Index jetzt neu aufgebaut werden?").arg(server.lastError());
    if (messages.question(kCaption, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) !=
        QMessageBox::Yes) {
        return;
    }
    if (!server.RebuildOrders()) {
        messages.warning(
            kCaption,
            QStringLiteral("Der Index konnte nicht neu aufgebaut werden:\r\n%1").arg(server.lastError()));
    }
}

} // namespace

void installDamagedOrderOffer() {
    // The handler is set on the static entry point of dbGeneralDBServer, so it covers every
    // server.
    dbGeneralDBServer::SetDamagedOrderHandler(offerRebuild);
}

} // namespace tessarin::tables
