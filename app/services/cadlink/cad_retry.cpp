/*
 * Runs calls to the CAD program under a deadline and a retry loop. underRetryRule checks that the
 * program is reachable, puts ACADERROR in force and hands the attempt to retryUntil. retryUntil
 * makes its deadline the one in force and repeats the attempt after each break that is not final,
 * stopping on a quit request, a final break or expiry. The step helpers give each call a timeout
 * taken from that deadline and raise failures through the handler; the side-effect steps make a
 * refusal by the CAD program final.
 */
#include "cadlink/cad_retry.h"

#include "base/cad_errors.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_program_watch.h"
#include "win/quit_request.h"

namespace tessarin::cadlink {
namespace {

// The deadline of the innermost retry rule that is running.
const RetryDeadline* gDeadline = nullptr;

// Stacks deadlines: a nested retryUntil replaces gDeadline while it runs, and the destructor puts
// the outer one back, even when the attempt throws.
class DeadlineInForce {
public:
    explicit DeadlineInForce(const RetryDeadline& deadline) : previous_(gDeadline) { gDeadline = &deadline; }
    ~DeadlineInForce() { gDeadline = previous_; }

private:
    const RetryDeadline* previous_;
};

} // namespace

int callTimeoutMs() {
    // Outside any retry rule a fresh deadline is made, so a call gets nearly the whole 30-second
    // limit.
    return gDeadline ? gDeadline->remainingRealMs() : RetryDeadline().remainingRealMs();
}

std::optional<QVariant> underRetryRule(const RetryDeadline& deadline,
                                       const std::function<QVariant()>& attempt) {
    if (!cadProgramReachable())
        return std::nullopt;
    std::optional<QVariant> answer;
    {
        const base::ScopedErrorHandler handler(base::ACADERROR);
        // A program that left the bus meanwhile is not tried again.
        answer = retryUntil(deadline, [&attempt] {
            // Checked before each attempt, because the link can lose its program between two
            // attempts; the final break stops the retrying at once.
            if (!cadLink().cadProgramPresent)
                throw base::RecoveryBreak{ipc::AutomationError::client(ipc::AutomationError::Disconnected),
                                          true};
            return attempt();
        });
    }
    // Asked again after the attempts, so a program that left during them is reported now rather
    // than at the next call.
    cadProgramReachable();
    return answer;
}

std::optional<QVariant> retryUntil(const RetryDeadline& deadline, const std::function<QVariant()>& attempt) {
    const DeadlineInForce inForce(deadline);
    const base::RecoveryPoint point;
    for (;;) {
        // Nothing more is sent to a program that is about to end.
        if (win::QuitRequest::requested())
            return std::nullopt;
        try {
            return attempt();
        } catch (const base::RecoveryBreak& broken) {
            // A break that is not final is retried only while the deadline holds; exceptions of
            // any other type pass out of the loop unchanged.
            if (broken.final || deadline.expired())
                return std::nullopt;
        }
        waitOnClock(pauseBetweenAttempts);
    }
}

namespace step {
namespace {

// The object with the time its calls may wait.
ipc::AutomationObject timed(ipc::AutomationObject object) {
    object.setTimeout(callTimeoutMs());
    return object;
}

QVariant checked(const ipc::AutomationResult& result) {
    // The handler's answer is returned; under ACADERROR the attempt breaks instead.
    if (!result.ok())
        return base::raiseError(result.error);
    return result.value;
}

// What the CAD program refused stays refused: the call ends for good.
QVariant checkedOnce(const ipc::AutomationResult& result) {
    if (!result.ok() && base::reportedByCadProgram(result.error))
        throw base::RecoveryBreak{result.error, true};
    return checked(result);
}

} // namespace

QVariant get(const ipc::AutomationObject& object, const QString& property) {
    return checked(timed(object).get(property));
}

void put(const ipc::AutomationObject& object, const QString& property, const QVariant& value) {
    checked(timed(object).put(property, value));
}

QVariant invoke(const ipc::AutomationObject& object, const QString& method, const QVariantList& arguments) {
    return checked(timed(object).invoke(method, arguments));
}

ipc::AutomationObject object(const ipc::AutomationObject& from, const QString& property) {
    const QVariant value = get(from, property);
    // Only an object that is not null counts; any other answer is a TypeMismatch naming the
    // property.
    if (value.metaType() == QMetaType::fromType<ipc::AutomationObject>()) {
        const auto found = value.value<ipc::AutomationObject>();
        if (!found.isNull())
            return found;
    }
    base::raiseError(ipc::AutomationError::client(ipc::AutomationError::TypeMismatch, property));
    // Reached only when the handler in force returns instead of breaking the attempt.
    return {};
}

QVariant sideEffect(const ipc::AutomationObject& object, const QString& method,
                    const QVariantList& arguments) {
    return checkedOnce(timed(object).invoke(method, arguments));
}

void sideEffectPut(const ipc::AutomationObject& object, const QString& property, const QVariant& value) {
    checkedOnce(timed(object).put(property, value));
}

} // namespace step

} // namespace tessarin::cadlink
