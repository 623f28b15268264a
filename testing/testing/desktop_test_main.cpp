// main() of the tests that need a real desktop: an X server and window
// manager of their own, started before the application object connects to
// them. Qt offers its accessibility tree there as soon as the desktop's
// accessibility bus is up, as under a screen reader. A desktop that cannot
// start fails the run; only listing the tests needs none.
#include "support/private_x_display.h"
#include "testing/qt_test_run.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<tessarin::testing::PrivateXDisplay> display;
    if (GTEST_FLAG_GET(list_tests)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        display = std::make_unique<tessarin::testing::PrivateXDisplay>();
        if (display->name().empty()) {
            std::fprintf(stderr, "No desktop for the tests: %s\n", display->error().c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
    return tessarin::testing::runQtTests(argc, argv);
}
