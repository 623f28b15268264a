#pragma once
// Runs a test program's tests inside the application object the widgets
// under test need: Qt's own texts in German as in the program, a quit that
// one test asked for forgotten before the next, and each test counted as
// what it was (testing/test_run.h).
namespace tessarin::testing {

// Makes the application object on the platform QT_QPA_PLATFORM names, reads
// GoogleTest's arguments (if not read before), runs the tests and returns
// the program's exit code.
int runQtTests(int& argc, char** argv);

} // namespace tessarin::testing
