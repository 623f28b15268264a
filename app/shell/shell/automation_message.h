#pragma once
// The boxes that automation clients ask for through SHOWMESSAGE: "INFO",
// "WARNING", "ERROR" as message boxes above other windows, "VKRX_INFO" as
// the about window; any other type as the box that says it is not available.
#include <QString>

namespace tessarin::shell {

// `type` already trimmed and upper-cased; "|" in the message starts a new line.
void showAutomationMessage(const QString& type, const QString& message);

} // namespace tessarin::shell
