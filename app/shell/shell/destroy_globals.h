#pragma once
// The release of the program-wide state at the end of a run: the log gets
// its end line and is closed, the id counter is closed, the named globals
// are released. A second call does nothing harmful.

namespace tessarin::shell {

void DESTROYGLOBALS();

} // namespace tessarin::shell
