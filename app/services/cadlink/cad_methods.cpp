// ACADMETHOD and ACADUNLOADARX.
#include "base/cad_errors.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_program_watch.h"
#include "cadlink/cad_retry.h"
#include "win/upper_name.h"

namespace tessarin::cadlink {
namespace {

using ipc::AutomationObject;

// These four need the path or module name in arguments[0]; QUIT, ZOOMEXTENTS and LISTARX take
// none.
bool takesArgument(CadMethod method) {
    return method == CadMethod::LOADARX || method == CadMethod::SAVEAS || method == CadMethod::OPEN ||
           method == CadMethod::UNLOADARX;
}

AutomationObject activeDocument() {
    return step::object(cadLink().GOACAD, QStringLiteral("ActiveDocument"));
}

// Quit ends the CAD program, which may leave the bus before it answers:
// a program that is gone has quit.
QVariant quit() {
    QVariant answer;
    try {
        // Only a Disconnected break counts as the quit having worked; any other break is rethrown
        // for the retry rule to handle.
        answer = step::sideEffect(cadLink().GOACAD, QStringLiteral("Quit"));
    } catch (const base::RecoveryBreak& broken) {
        if (broken.error.code() != ipc::AutomationError::Disconnected)
            throw;
    }
    // Marks the program absent and clears the lost flag, so later calls give up at once and the
    // wanted departure raises no warning box.
    cadProgramQuit();
    return answer;
}

QVariant attempt(CadMethod method, const QVariant& argument) {
    const AutomationObject& app = cadLink().GOACAD;
    switch (method) {
    case CadMethod::LOADARX:
        return step::sideEffect(app, QStringLiteral("LoadArx"), {argument});
    case CadMethod::QUIT:
        return quit();
    case CadMethod::ZOOMEXTENTS:
        return step::invoke(step::object(activeDocument(), QStringLiteral("ActiveViewport")),
                            QStringLiteral("ZoomExtents"));
    case CadMethod::SAVEAS:
        return step::invoke(activeDocument(), QStringLiteral("SaveAs"), {argument});
    case CadMethod::OPEN:
        // Release 15 opens through the Documents collection; every other release text goes through
        // the active document.
        if (isRelease15())
            step::sideEffect(step::object(app, QStringLiteral("Documents")), QStringLiteral("Open"),
                             {argument});
        else
            step::sideEffect(activeDocument(), QStringLiteral("Open"), {argument});
        // OPEN has no answer to pass on, so ACADMETHOD returns an empty value whether it worked or
        // was given up.
        return QVariant();
    case CadMethod::LISTARX:
        return step::invoke(app, QStringLiteral("ListArx"));
    case CadMethod::UNLOADARX:
        return step::invoke(app, QStringLiteral("UnloadArx"), {argument});
    }
    return QVariant();
}

} // namespace

std::optional<QVariant> callMethod(CadMethod method, const QVariantList& arguments) {
    // Without its argument the call could only fail, attempt after attempt.
    if (takesArgument(method) && arguments.isEmpty())
        return std::nullopt;
    // Only the first argument is used; for an empty list value(0) gives an invalid QVariant.
    const QVariant argument = arguments.value(0);
    return underRetryRule([method, &argument] { return attempt(method, argument); });
}

// A give-up becomes an invalid QVariant, the same as a method that answers nothing.
QVariant ACADMETHOD(CadMethod method, const QVariantList& arguments) {
    return callMethod(method, arguments).value_or(QVariant());
}

void ACADUNLOADARX(const QStringList& names) {
    QStringList loaded;
    // A given-up LISTARX yields an empty list here, so nothing is unloaded.
    for (const QVariant& module : ACADMETHOD(CadMethod::LISTARX).toList())
        loaded << win::upperName(module.toString());
    for (const QString& name : names) {
        QString wanted = win::upperName(name);
        // The test uses contains, not an end check, so ".ARX" anywhere in the name stops the
        // suffix from being added. Loaded names pass through the same upperName, so both sides are
        // compared in one form.
        if (!wanted.contains(QLatin1String(".ARX")))
            wanted += QLatin1String(".ARX");
        if (loaded.contains(wanted))
            ACADMETHOD(CadMethod::UNLOADARX, {wanted});
    }
}

} // namespace tessarin::cadlink
