#include "gui/german_translations.h"
#include "testing/test_run.h"
#include "win/quit_request.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A test that asked the program to quit leaves the tests after it a program
// that is not quitting.
class QuitRequestForgetter : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (tessarin::win::QuitRequest::requested())
            tessarin::win::QuitRequest::forget();
    }
};

} // namespace

int main(int argc, char** argv) {
    // Tests never need a display; a developer who runs a test by hand gets the
    // same offscreen platform as the test script.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Widgets under test show the texts the user sees.
    tessarin::gui::installGermanTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuitRequestForgetter);
    return tessarin::testing::runTests();
}
