#include "testing/qt_test_run.h"

#include <QtGlobal>

int main(int argc, char** argv) {
    // Tests never need a display; a developer who runs a test by hand gets the
    // same offscreen platform as the test script.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return tessarin::testing::runQtTests(argc, argv);
}
