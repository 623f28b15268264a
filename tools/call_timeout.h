#pragma once
// The bound of the command-line clients' waits: a server that stopped (or
// hangs) must not keep a script waiting for ever. "--timeout SEKUNDEN" in
// front of the other arguments sets it; a box the server shows counts as
// waiting, so the default leaves a person time to answer one.
#include <QStringList>

#include <optional>

namespace tessarin::tools {

inline constexpr int defaultCallTimeoutSeconds = 60;

// What a wrong "--timeout" is told.
inline constexpr char wrongCallTimeout[] = "--timeout braucht eine ganze Zahl von Sekunden von 1 bis 86400.";

// Takes "--timeout SEKUNDEN" off the front of `arguments` and answers the
// bound in milliseconds; nullopt when the option is there but its value is
// no whole number from 1 to 86400.
inline std::optional<int> takeCallTimeout(QStringList& arguments) {
    if (arguments.value(0) != QLatin1String("--timeout"))
        return defaultCallTimeoutSeconds * 1000;
    bool ok = false;
    const int seconds = arguments.value(1).toInt(&ok);
    if (!ok || seconds < 1 || seconds > 86400)
        return std::nullopt;
    arguments.remove(0, 2);
    return seconds * 1000;
}

} // namespace tessarin::tools
