#include "testing/qt_test_run.h"

#include "gui/german_translations.h"
#include "testing/test_run.h"
#include "win/quit_request.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tessarin::testing {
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

int runQtTests(int& argc, char** argv) {
    QApplication app(argc, argv);
    // Widgets under test show the texts the user sees.
    tessarin::gui::installGermanTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuitRequestForgetter);
    return runTests();
}

} // namespace tessarin::testing
