/*
 * Implements the shell's CAD link on the cadlink calls. A call that succeeds gives an empty
 * CadCallResult, and one that fails gives the fixed "no answer" message.
 */
#include "shell/program_cad_link.h"

#include "cadlink/cad_calls.h"
#include "cadlink/cad_start.h"

using tessarin::cadlink::ACADSHOW;
using tessarin::cadlink::ACADUNLOADARX;
using tessarin::cadlink::CadMethod;
using tessarin::cadlink::CadProperty;

namespace tessarin::shell {

namespace {

base::CadCallResult noAnswer() {
    return {false, QStringLiteral("AutoCAD Map antwortet nicht.")};
}

} // namespace

bool ProgramCadLink::attachRunning() {
    return cadlink::CHKOLEOPEN();
}

base::CadCallResult ProgramCadLink::unloadModule(const QString& module) {
    // The unload call's outcome is not inspected, so this returns an empty result.
    ACADUNLOADARX({module});
    return {};
}

base::CadCallResult ProgramCadLink::quit() {
    return cadlink::callMethod(CadMethod::QUIT, {}) ? base::CadCallResult{} : noAnswer();
}

base::CadCallResult ProgramCadLink::makeVisible() {
    return cadlink::setProperty(CadProperty::VISIBLE, true) ? base::CadCallResult{} : noAnswer();
}

base::CadCallResult ProgramCadLink::bringToFront() {
    // ACADSHOW counts as success with any non-zero value.
    return ACADSHOW() != 0 ? base::CadCallResult{} : noAnswer();
}

} // namespace tessarin::shell
