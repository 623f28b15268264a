#pragma once
// The error handling around calls to the CAD program. An automation error
// goes to the error handler in force; a handler either answers a value or
// breaks out to the recovery point of the innermost recovery block that is
// running. ACADERROR (in force inside the AutoCAD functions) always breaks;
// OLEERROR (in force for the whole run) breaks for errors of the automation
// client and of the CAD program, the latter after a warning box, and passes
// every other error on to the handler published as BSTDERROR.
#include "base/tessarin_app_base_export.h"
#include "ipc/automation_error.h"

#include <QMetaType>
#include <QVariant>
#include <functional>

namespace tessarin::base {

using ErrorHandler = std::function<QVariant(const ipc::AutomationError&)>;

// What a handler throws to break out; caught only by recoveryBlock() and the
// retry rule, never outside this library.
struct RecoveryBreak {
    ipc::AutomationError error;
    // The CAD program reported an error to a call with side effects: the
    // call must not be sent again.
    bool final = false;
};

// Installs a handler for its lifetime and restores the one before.
class TESSARIN_APP_BASE_EXPORT ScopedErrorHandler {
public:
    explicit ScopedErrorHandler(ErrorHandler handler);
    ~ScopedErrorHandler();
    ScopedErrorHandler(const ScopedErrorHandler&) = delete;
    ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;

private:
    ErrorHandler previous_;
};

// Hands the error to the handler in force and answers what it answers.
TESSARIN_APP_BASE_EXPORT QVariant raiseError(const ipc::AutomationError& error);

// The runtime's default handler, in force while the program has installed
// none of its own: it appends the error to the program's error log, shows it
// in an error box and answers no value.
TESSARIN_APP_BASE_EXPORT QVariant runtimeDefaultError(const ipc::AutomationError& error);
// The handler in force now: the one installed last, or the runtime's default.
TESSARIN_APP_BASE_EXPORT ErrorHandler errorHandlerInForce();
// Installs the program's own handler for the rest of the run; an empty one
// gives the runtime's default back.
TESSARIN_APP_BASE_EXPORT void installRunErrorHandler(ErrorHandler handler);

// Whether a recovery point is running, so that a handler can break to it.
bool insideRecoveryBlock();

// Marks a recovery point (one that catches RecoveryBreak) for its lifetime.
class TESSARIN_APP_BASE_EXPORT RecoveryPoint {
public:
    RecoveryPoint();
    ~RecoveryPoint();
    RecoveryPoint(const RecoveryPoint&) = delete;
    RecoveryPoint& operator=(const RecoveryPoint&) = delete;
};

// Runs `steps`; a break out of them ends the block quietly. Answers whether
// the steps ran to their end.
TESSARIN_APP_BASE_EXPORT bool recoveryBlock(const std::function<void()>& steps);

// The error came from the CAD program itself (it was reached and refused),
// not from the way to it.
TESSARIN_APP_BASE_EXPORT bool reportedByCadProgram(const ipc::AutomationError& error);

[[noreturn]] TESSARIN_APP_BASE_EXPORT QVariant ACADERROR(const ipc::AutomationError& error);
TESSARIN_APP_BASE_EXPORT QVariant OLEERROR(const ipc::AutomationError& error);

} // namespace tessarin::base

Q_DECLARE_METATYPE(tessarin::base::ErrorHandler)
