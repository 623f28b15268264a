/*
 * Every get, put and invoke runs through answerOf: a failed result's error goes to
 * base::raiseError, and otherwise the result's value is the answer.
 */
#include "cadlink/typed_automation_object.h"

#include "base/cad_errors.h"

namespace tessarin::cadlink {

QVariant TypedAutomationObject::answerOf(const ipc::AutomationResult& result) const {
    if (!result.ok()) {
        base::raiseError(result.error);
        // Reached only when the error handler returns, so the caller sees an empty value.
        return {};
    }
    return result.value;
}

QVariant TypedAutomationObject::get(const QString& member) const {
    return answerOf(object_.get(member));
}

void TypedAutomationObject::put(const QString& member, const QVariant& value) const {
    answerOf(object_.put(member, value));
}

QVariant TypedAutomationObject::invoke(const QString& member, const QVariantList& arguments) const {
    return answerOf(object_.invoke(member, arguments));
}

} // namespace tessarin::cadlink
