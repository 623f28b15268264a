#pragma once
// The conversation through which release 14 takes a command line: a DDE
// client of "autocad.r14.dde" connects to the topic "SYSTEM", executes the
// text there and disconnects, one conversation per command.
#include <QString>

namespace tessarin::cadlink {

// One attempt; a failure goes to the error handler in force. A command the
// CAD program refused is not sent again (the break is final).
void executeOverR14Dde(const QString& command);

} // namespace tessarin::cadlink
