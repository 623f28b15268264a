// A program whose tests' environment fails to set up, as a private bus that
// does not start does: its test must count as failed, never as skipped.
#include <gtest/gtest.h>

namespace {

class FailingEnvironment : public ::testing::Environment {
    void SetUp() override { ASSERT_TRUE(false) << "the environment failed on purpose"; }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new FailingEnvironment);

TEST(EnvironmentFailsProbe, WouldPass) {}

} // namespace
