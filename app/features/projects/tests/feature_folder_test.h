#pragma once
// The base's program folder for the features' tests, with what the features
// install at start besides what the base installs: their tests run their
// windows as the program does, without the shell.
#include "features/initialise_features.h"
#include "program_folder_test.h"

namespace tessarin::features::testing {

class FeatureFolderTest : public base::testing::ProgramFolderTest {
protected:
    void initialiseProgram(QCoreApplication& application) override {
        ProgramFolderTest::initialiseProgram(application);
        initialiseFeatures();
    }
};

class PublishedFolderTest : public base::testing::PublishedFolder<FeatureFolderTest> {};

} // namespace tessarin::features::testing
