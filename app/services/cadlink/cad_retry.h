#pragma once
// The retry rule of every call to the CAD program: ACADERROR is in force; an
// attempt runs the whole call from its start (release test, the walk from
// the application object to the target, the call); a failed attempt is
// repeated after a pause while no more than 30 seconds have passed since
// the deadline was made. A call with side effects (a property write among
// them) that the CAD program itself refused is not sent again. Without a
// CAD program nothing is tried.
#include "cadlink/cad_wait.h"
#include "ipc/automation_object.h"
#include "services/tessarin_app_services_export.h"

#include <QVariant>
#include <functional>
#include <optional>

namespace tessarin::cadlink {

// Attempts under the error handler in force, until one runs to its end (its
// answer), a break is final, or the deadline has passed (nothing); pauses
// between attempts. The link state is not looked at.
std::optional<QVariant> retryUntil(const RetryDeadline& deadline, const std::function<QVariant()>& attempt);

// The retry rule of the AutoCAD functions: nothing is tried without a CAD
// program, nor again once it has left the bus (which is then said once);
// ACADERROR is in force. The attempt's answer, or nothing when the call was
// given up.
TESSARIN_APP_SERVICES_EXPORT std::optional<QVariant> underRetryRule(const RetryDeadline& deadline,
                                                                    const std::function<QVariant()>& attempt);
inline std::optional<QVariant> underRetryRule(const std::function<QVariant()>& attempt) {
    return underRetryRule(RetryDeadline(), attempt);
}

// How long one call of the running attempt may wait for its answer, in
// milliseconds: what is left of the deadline.
int callTimeoutMs();

// The steps of an attempt. Each hands a failure to the error handler in
// force (ACADERROR breaks the attempt).
namespace step {

QVariant get(const ipc::AutomationObject& object, const QString& property);
void put(const ipc::AutomationObject& object, const QString& property, const QVariant& value);
QVariant invoke(const ipc::AutomationObject& object, const QString& method,
                const QVariantList& arguments = {});
// A property that must be an object (a failure when it is none).
ipc::AutomationObject object(const ipc::AutomationObject& from, const QString& property);
// A call with side effects: an error the CAD program reports ends the call
// for good instead of the attempt only.
QVariant sideEffect(const ipc::AutomationObject& object, const QString& method,
                    const QVariantList& arguments = {});
// A property write, which changes the CAD program as a call with side
// effects does: what it refuses is not written again.
void sideEffectPut(const ipc::AutomationObject& object, const QString& property, const QVariant& value);

} // namespace step

} // namespace tessarin::cadlink
