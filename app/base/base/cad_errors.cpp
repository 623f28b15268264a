/*
 * Keeps the error handler in force and a count of running recovery blocks as file-wide state that
 * every function here shares. raiseError hands an automation error to the installed handler, or to
 * the runtime default when none is installed. The default writes the error log, logs a warning and
 * shows an error box. ScopedErrorHandler swaps a handler in and back. RecoveryPoint and
 * recoveryBlock keep the count that lets OLEERROR decide whether throwing RecoveryBreak will be
 * caught, or whether it must answer an empty value instead.
 */
#include "base/cad_errors.h"

#include "base/app_log.h"
#include "base/error_log_file.h"
#include "fennick/named_globals.h"
#include "gui/message_service.h"
#include "win/local_time.h"

namespace tessarin::base {
namespace {

// An empty function means no handler is installed; callers then fall back to runtimeDefaultError.
ErrorHandler gHandler;
// A depth count rather than a flag, so the end of an inner block still leaves an outer one
// visible.
int gRecoveryDepth = 0;

// The codes COM gives when a server is too busy to take the call: the call
// was not carried out, so trying again is safe.
constexpr std::int32_t callRejected = std::int32_t(0x80010001);
// Both codes come back false from reportedByCadProgram.
constexpr std::int32_t retryLater = std::int32_t(0x8001010A);

} // namespace

// Scopes restore in reverse order of creation, so nested handlers unwind correctly when they live
// on the stack.
ScopedErrorHandler::ScopedErrorHandler(ErrorHandler handler) : previous_(std::move(gHandler)) {
    gHandler = std::move(handler);
}

ScopedErrorHandler::~ScopedErrorHandler() {
    gHandler = std::move(previous_);
}

QVariant raiseError(const ipc::AutomationError& error) {
    return gHandler ? gHandler(error) : runtimeDefaultError(error);
}

QVariant runtimeDefaultError(const ipc::AutomationError& error) {
    qCWarning(tessarin::base::cadLinkLog).noquote()
        << error.subsystem() << error.operation() << error.description();
    // Written before the box goes up, so that the entry is there even when
    // the program never comes back from the box.
    const ErrorLogFile log = ErrorLogFile::inProgramFolder();
    // An empty answer means the entry was written; otherwise the answer describes why it was not.
    const QString logFailure = log.append(error, win::localNow());
    // With operation "Open", the text reads "Fehler im Subsystem <subsystem> (Fehlercode <code>)
    // bei Open:" followed by a line with the description.
    QString text = QStringLiteral("Fehler im Subsystem ") + error.subsystem() +
                   QStringLiteral(" (Fehlercode ") + errorCodeText(error.code()) + u')';
    if (!error.operation().isEmpty())
        text += QStringLiteral(" bei ") + error.operation();
    text += QStringLiteral(":\r\n") + error.description();
    if (!logFailure.isEmpty()) {
        qCWarning(tessarin::base::cadLinkLog).noquote()
            << "error log not written:" << log.path() << logFailure;
        text += QStringLiteral("\r\n\r\nDer Fehler konnte nicht in das Fehlerprotokoll \"") + log.path() +
                QStringLiteral("\" geschrieben werden: ") + logFailure;
    }
    gui::MessageService::instance().error(QStringLiteral("Fehler"), text);
    // An invalid QVariant, so the failed call yields no value.
    return {};
}

ErrorHandler errorHandlerInForce() {
    // Always answers a callable handler, so callers can invoke it without checking for empty.
    return gHandler ? gHandler : ErrorHandler(runtimeDefaultError);
}

void installRunErrorHandler(ErrorHandler handler) {
    // Nothing is restored here; a ScopedErrorHandler alive at this moment puts its saved handler
    // back when it ends, replacing this one.
    gHandler = std::move(handler);
}

bool insideRecoveryBlock() {
    return gRecoveryDepth > 0;
}

RecoveryPoint::RecoveryPoint() {
    ++gRecoveryDepth;
}

RecoveryPoint::~RecoveryPoint() {
    --gRecoveryDepth;
}

bool recoveryBlock(const std::function<void()>& steps) {
    // Declared before the try block, so the count stays up while the steps run and drops on every
    // exit. That includes exceptions other than RecoveryBreak, which pass on to the caller.
    const RecoveryPoint point;
    try {
        steps();
    } catch (const RecoveryBreak&) {
        // The broken-off error is dropped; the caller learns only that the steps did not finish.
        return false;
    }
    return true;
}

bool reportedByCadProgram(const ipc::AutomationError& error) {
    // Null errors and errors raised on the client side never count as reports from the CAD
    // program.
    if (error.isNull() || error.isClientError())
        return false;
    return error.code() != callRejected && error.code() != retryLater;
}

QVariant ACADERROR(const ipc::AutomationError& error) {
    // Throws whether or not a recovery block is running, so it may be in force only where one
    // catches it.
    throw RecoveryBreak{error};
}

QVariant OLEERROR(const ipc::AutomationError& error) {
    const bool automationClient = error.subsystem() == ipc::AutomationError::clientSubsystem;
    // Subsystem names compare exactly, including case.
    const bool cadProgram = error.subsystem() == QLatin1String("AutoCAD");
    // The box comes before the break, so the user sees the message even when the block then ends
    // quietly.
    if (cadProgram)
        gui::MessageService::instance().warning(QStringLiteral("Systemmeldung"), error.description());
    if (automationClient || cadProgram) {
        // Without a recovery block to break to, the call just answers nothing.
        if (insideRecoveryBlock())
            throw RecoveryBreak{error};
        return {};
    }
    gui::MessageService::instance().beep(win::BeepSound::Error);
    // Read on each call; it is used only when it holds a non-empty ErrorHandler, otherwise the
    // runtime default answers. The beep sounds in both cases.
    const QVariant standard = fennick::GetGlobal(QStringLiteral("BSTDERROR"));
    if (standard.metaType() == QMetaType::fromType<ErrorHandler>()) {
        const auto handler = standard.value<ErrorHandler>();
        if (handler)
            return handler(error);
    }
    return runtimeDefaultError(error);
}

} // namespace tessarin::base
