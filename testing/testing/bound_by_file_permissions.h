#pragma once
// Runs a test of what a user may not read or write where file permissions
// bind it. Root passes them through two capabilities (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH), and CI runs the tests as root: there the test
// program runs the test once more, alone, in a child process that has given
// both up for good (from its bounding set too, so that no program it starts
// has them), and takes the child's result for the test's own.
namespace tessarin::testing {

// Called first in such a test, which returns at once when it answers true:
// the test then ran in the child, whose output is shown here (a failure
// there, or a child that did not run it, fails the test here; a skip there
// skips it here with its reason), or was skipped with the reason why no
// child could give the capabilities up. False where file
// permissions bind this process already (not root, or the child itself):
// the test runs on here.
bool ranInAChildBoundByFilePermissions();

} // namespace tessarin::testing
