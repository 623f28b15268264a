#pragma once
// Runs a test program's tests so that CTest counts each as what it was.
//
// CTest counts a GoogleTest test as skipped wherever its output shows
// "[  SKIPPED ]", whatever the program's exit code. GoogleTest prints that for
// every test of a program whose global environment failed to set up, so a
// private bus that did not start would read as a run of skipped tests. Here a
// test counts as skipped only where GTEST_SKIP() gave a reason; any other skip
// is reported as a failure, without the text that reads as a skip, and the
// program then exits non-zero.
namespace tessarin::testing {

// Runs the tests that the command line selects (InitGoogleTest has read it)
// and returns the program's exit code.
int runTests();

} // namespace tessarin::testing
