// A skip with its reason counts as skipped; one without a reason as failed.
#include <gtest/gtest.h>

namespace {

TEST(SkipsProbe, SkipsWithReason) {
    GTEST_SKIP() << "the probe skips on purpose";
}

TEST(SkipsProbe, SkipsWithoutReason) {
    GTEST_SKIP();
}

TEST(SkipsProbe, Passes) {}

} // namespace
