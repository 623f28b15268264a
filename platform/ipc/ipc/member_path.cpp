/*
 * Reads each name before the last point as a property of the object the previous step answered,
 * stops with an error at the first failure or non-object answer, and leaves the last name unread.
 */
#include "member_path.h"

namespace tessarin::ipc {

MemberPath followMemberPath(const AutomationObject& start, const QString& path) {
    QStringList steps = path.split(QLatin1Char('.'));
    // For "A.B", steps ends as ["A"] and member as "B"; a path without a point leaves steps empty,
    // so the loop never runs.
    MemberPath reached{start, steps.takeLast(), {}};
    for (const QString& step : steps) {
        const AutomationResult answer = reached.object.get(step);
        if (!answer.ok()) {
            reached.error = answer.error;
            break;
        }
        if (answer.value.metaType() != QMetaType::fromType<AutomationObject>() ||
            answer.value.value<AutomationObject>().isNull()) {
            reached.error = AutomationError(AutomationError::clientSubsystem, AutomationError::UnknownName,
                                            step + QStringLiteral(" ist kein Objekt"), step);
            break;
        }
        reached.object = answer.value.value<AutomationObject>();
        // Calls on the way wait as long as the first one may.
        reached.object.setTimeout(start.timeout());
    }
    return reached;
}

} // namespace tessarin::ipc
