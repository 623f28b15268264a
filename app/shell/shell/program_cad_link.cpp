#include "shell/program_cad_link.h"

#include "cadlink/cad_calls.h"
#include "cadlink/cad_start.h"

namespace tessarin::shell {

namespace {

CadCallResult noAnswer() {
    return {false, QStringLiteral("AutoCAD Map antwortet nicht.")};
}

} // namespace

bool ProgramCadLink::attachRunning() {
    return CHKOLEOPEN();
}

CadCallResult ProgramCadLink::unloadModule(const QString& module) {
    ACADUNLOADARX({module});
    return {};
}

CadCallResult ProgramCadLink::quit() {
    return cadlink::callMethod(CadMethod::QUIT, {}) ? CadCallResult{} : noAnswer();
}

CadCallResult ProgramCadLink::makeVisible() {
    return cadlink::setProperty(CadProperty::VISIBLE, true) ? CadCallResult{} : noAnswer();
}

CadCallResult ProgramCadLink::bringToFront() {
    return ACADSHOW() != 0 ? CadCallResult{} : noAnswer();
}

} // namespace tessarin::shell
