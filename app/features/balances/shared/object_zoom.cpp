/*
 * Builds a CAD command that calls the CAD-side C:OBJZEIG function with the quoted object id, sends
 * it, then shows the CAD window; an unquotable id sends nothing.
 */
#include "balances/shared/object_zoom.h"

#include "cadlink/cad_calls.h"
#include "cadlink/cad_quote.h"

using tessarin::cadlink::ACADCMD;
using tessarin::cadlink::ACADSHOW;

namespace tessarin::balances {

QString objectZoomCommand(const QString& objectId) {
    const auto quoted = cadlink::quoteForCad(objectId);
    if (!quoted)
        return {};
    return QStringLiteral("(C:OBJZEIG ") + *quoted + QStringLiteral(") ");
}

void zoomToObject(const QString& objectId) {
    const QString command = objectZoomCommand(objectId);
    if (command.isEmpty())
        return;
    ACADCMD(command);
    ACADSHOW();
}

} // namespace tessarin::balances
