/*
 * Reads GoogleTest's arguments first, then runs the tests through runTests.
 */
#include "testing/test_run.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return tessarin::testing::runTests();
}
