/*
 * Tests each known switch word against every argument, in the fixed order of the table. The
 * switches found are collected, and the last one found sets the message.
 */
#include "shell/command_line_switches.h"

namespace tessarin::shell {

namespace {

struct SwitchForm {
    RegistrationSwitch which;
    const char* word;
    const char* message;
};

// The order in which they are tested: a later switch's outcome replaces an
// earlier one's.
const SwitchForm switchForms[] = {
    {RegistrationSwitch::Register, "REGISTER", "Server successfully registered!"},
    {RegistrationSwitch::Unregister, "UNREGISTER", "Server successfully unregistered!"},
    {RegistrationSwitch::RegServer, "REGSERVER", ""},
    {RegistrationSwitch::UnregServer, "UNREGSERVER", ""},
};

// Needs a leading '/' or '-' and at least one more character; the rest must equal the whole word,
// ignoring case, so "-REGISTERX" does not count.
bool isSwitch(const QString& argument, const char* word) {
    if (argument.size() < 2 || (argument.front() != QLatin1Char('/') && argument.front() != QLatin1Char('-')))
        return false;
    return argument.mid(1).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

SwitchOutcome parseRegistrationSwitches(const QStringList& arguments) {
    SwitchOutcome outcome;
    for (const SwitchForm& form : switchForms) {
        // A switch given twice is recorded once, because each table entry is tested only once.
        const bool present = std::any_of(arguments.begin(), arguments.end(), [&](const QString& argument) {
            return isSwitch(argument, form.word);
        });
        if (present) {
            outcome.found << form.which;
            // Example: "/register /regserver" finds Register and then RegServer, and the message
            // ends empty because RegServer's message is empty.
            outcome.message = QString::fromUtf8(form.message);
        }
    }
    return outcome;
}

} // namespace tessarin::shell
