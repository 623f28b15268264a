// ACADCMD and ACADVAR.
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_retry.h"
#include "cadlink/r14_command.h"

namespace tessarin::cadlink {

bool sendCommand(const QString& command) {
    // One deadline covers the caption read and the command, so time spent reading the caption
    // counts against the command's retries.
    const RetryDeadline deadline;
    const QVariant caption = ACADGETPROPERTY(CadProperty::CAPTION);
    // A give-up or a non-string answer clears the stored caption instead of keeping an older one.
    cadLink().GCACADCAPTION = caption.metaType().id() == QMetaType::QString
                                  ? std::optional<QString>(caption.toString())
                                  : std::nullopt;
    return underRetryRule(deadline,
                          [&command] {
                              // The release is chosen by substring of GCACADVER: release 15 sends
                              // through the active document's SendCommand, release 14 over DDE.
                              if (isRelease15())
                                  step::sideEffect(
                                      step::object(cadLink().GOACAD, QStringLiteral("ActiveDocument")),
                                      QStringLiteral("SendCommand"), {command});
                              else if (isRelease14())
                                  executeOverR14Dde(command);
                              return QVariant();
                          })
        .has_value();
}

void ACADCMD(const QString& command) {
    sendCommand(command);
}

// The give-up value is QVariant(false), which a caller cannot tell from a variable that really
// holds false.
QVariant ACADVAR(const QString& name) {
    return underRetryRule([&name] {
               return step::invoke(step::object(cadLink().GOACAD, QStringLiteral("ActiveDocument")),
                                   QStringLiteral("GetVariable"), {name});
           })
        .value_or(QVariant(false));
}

} // namespace tessarin::cadlink
