#pragma once
// What the shell's tests share: the base's program folder with everything
// the program installs at start (initialise()).
#include "program_folder_test.h"
#include "shell/initialise.h"

namespace tessarin::shell::testing {

class ShellTest : public base::testing::ProgramFolderTest {
protected:
    void initialiseProgram(QCoreApplication& application) override { initialise(application); }
};

class PublishedFolderTest : public base::testing::PublishedFolder<ShellTest> {};

} // namespace tessarin::shell::testing
