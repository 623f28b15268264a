#pragma once
// The AutoCAD functions through which every part of the program talks to the
// CAD program. Each runs under the retry rule (cad_retry.h) on the link state
// (cad_link_state.h), shows no message of its own, raises nothing, and
// answers its give-up value when the CAD program cannot be reached within
// 30 seconds, or at once when there is none.
#include "services/tessarin_app_services_export.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace tessarin::cadlink {

// The methods ACADMETHOD knows.
enum class CadMethod { LOADARX, QUIT, ZOOMEXTENTS, SAVEAS, OPEN, LISTARX, UNLOADARX };
// The properties ACADGETPROPERTY reads; ACADSETPROPERTY writes the first four.
enum class CadProperty {
    VISIBLE,
    SUPPORTPATH,
    PRINTERSTYLESHEETPATH,
    ACTIVEPROFILE,
    CAPTION,
    ACTIVEDOCUMENT
};

// Sends one command line (callers end it with a blank); first records the
// main window's caption in GCACADCAPTION.
TESSARIN_APP_SERVICES_EXPORT void ACADCMD(const QString& command);
// The method's answer; no value when given up (OPEN always answers none).
TESSARIN_APP_SERVICES_EXPORT QVariant ACADMETHOD(CadMethod method, const QVariantList& arguments = {});
TESSARIN_APP_SERVICES_EXPORT void ACADSETPROPERTY(CadProperty property, const QVariant& value);
// The property's value; no value when given up or not asked.
TESSARIN_APP_SERVICES_EXPORT QVariant ACADGETPROPERTY(CadProperty property);
// The system variable's value as the CAD program gives it; FALSE when given up.
TESSARIN_APP_SERVICES_EXPORT QVariant ACADVAR(const QString& name);
// A token of the CAD program's main window, 0 when there is none.
TESSARIN_APP_SERVICES_EXPORT qint64 ACADHANDLE();
// Shows the main window maximised in front (through the CAD program's own
// Raise); answers ACADHANDLE's token, 0 when nothing was shown.
TESSARIN_APP_SERVICES_EXPORT qint64 ACADSHOW();
// Unloads each named module that the CAD program lists as loaded (names
// compared upper-cased, ".ARX" appended when missing).
TESSARIN_APP_SERVICES_EXPORT void ACADUNLOADARX(const QStringList& names);

// The same calls, telling a give-up (nothing) from an answer.
TESSARIN_APP_SERVICES_EXPORT bool sendCommand(const QString& command);
TESSARIN_APP_SERVICES_EXPORT std::optional<QVariant> callMethod(CadMethod method,
                                                                const QVariantList& arguments);
TESSARIN_APP_SERVICES_EXPORT bool setProperty(CadProperty property, const QVariant& value);

} // namespace tessarin::cadlink
