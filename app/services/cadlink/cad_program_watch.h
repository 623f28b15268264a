#pragma once
// The CAD program's name on the bus, watched while the link holds it: when
// the name leaves (the program was closed by its user, crashed or was
// killed), the link turns to the state "no CAD program" at once, so that no
// call waits or is retried for a program that is gone. The next call that
// finds it gone says so, once, in a German box; a program the link told to
// quit itself is no loss to report.
namespace tessarin::cadlink {

// Watches the program the link holds now (GOACAD) instead of any before.
void watchCadProgram();

// The link told the CAD program to quit and it did: the state "no CAD
// program", without a box.
void cadProgramQuit();

// Shows the box once when the CAD program left the bus since it was last
// shown; answers whether there is a CAD program to call.
bool cadProgramReachable();

} // namespace tessarin::cadlink
