/*
 * Builds client-side automation errors. The code is looked up in a table for its German text, a
 * given name is appended in parentheses, and the subsystem is set to the client subsystem.
 */
#include "automation_error.h"

namespace tessarin::ipc {

const QString AutomationError::clientSubsystem = QStringLiteral("OLE Automation Client");

AutomationError::AutomationError(QString subsystem, std::int32_t code, QString description, QString operation)
    : subsystem_(std::move(subsystem)), code_(code), description_(std::move(description)),
      operation_(std::move(operation)) {}

namespace {

// The texts COM gave these codes on a German system.
struct CodeText {
    AutomationError::Code code;
    const char* text;
};

constexpr CodeText codeTexts[] = {
    {AutomationError::TypeMismatch, "Typen unverträglich."},
    {AutomationError::UnknownName, "Unbekannter Name."},
    {AutomationError::ServerException, "Ausnahmefehler."},
    {AutomationError::BadParamCount, "Falsche Parameteranzahl."},
    {AutomationError::Disconnected, "Das aufgerufene Objekt wurde von den Clients getrennt."},
    {AutomationError::TimedOut, "Zeitüberschreitung beim Aufruf."},
    {AutomationError::ClassNotRegistered, "Klasse nicht registriert."},
    {AutomationError::InvalidClassString, "Ungültige Klassenzeichenfolge."},
    {AutomationError::NotRunning, "Vorgang nicht verfügbar."},
    {AutomationError::ServerExecFailure, "Fehler bei der Ausführung des Servers."},
};

} // namespace

AutomationError AutomationError::client(Code code, const QString& name) {
    QString text;
    // Linear search over the table. A code missing from it leaves the text empty, so only the name
    // part, such as " (App.Doc)", remains.
    for (const CodeText& entry : codeTexts)
        if (entry.code == code)
            text = QString::fromUtf8(entry.text);
    // With NotRunning and "App.Doc" the description becomes "Vorgang nicht verfügbar. (App.Doc)".
    // With an empty name it is the table text alone.
    if (!name.isEmpty())
        text += QStringLiteral(" (%1)").arg(name);
    // The name is also stored as the operation, so callers read the ProgID or member without
    // parsing the description.
    return AutomationError(clientSubsystem, code, text, name);
}

} // namespace tessarin::ipc
