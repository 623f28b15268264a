// A test that runs where file permissions bind it counts as what it was
// there: as root, one that fails in the child counts as failed and one that
// skips there as skipped, however the child's output reads.
#include "testing/bound_by_file_permissions.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePermissionsProbe, FailsWhereItRuns) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    ADD_FAILURE() << "the probe fails on purpose";
}

TEST(FilePermissionsProbe, SkipsWhereItRuns) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    GTEST_SKIP() << "the probe skips on purpose";
}

TEST(FilePermissionsProbe, PassesWhereItRuns) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
}

} // namespace
