/*
 * Puts a wrapper in place of GoogleTest's default result printer. The wrapper passes every event
 * on until a test ends skipped without a reason, or skipped while the global environment failed.
 * That test is printed as failed instead, and from then on nothing more is forwarded, so no later
 * "[  SKIPPED ]" line or summary appears. runTests installs the wrapper, runs all tests, and
 * returns 1 when the run failed or the wrapper saw such a skip.
 */
#include "testing/test_run.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace tessarin::testing {

namespace {

// True when any skipped part of the result carries a non-empty message; a null or empty message
// counts as no reason.
bool givesReasonForSkip(const ::testing::TestResult& result) {
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.skipped() && part.message() && *part.message())
            return true;
    }
    return false;
}

// GoogleTest's own printer, silenced from the first test that was skipped
// without a reason (a skip because the environment failed gives none) on:
// that test is reported as failed in its place, and nothing after it prints
// "[  SKIPPED ]".
class SkipWithoutReasonPrinter : public ::testing::TestEventListener {
public:
    using Listener = ::testing::TestEventListener;
    using Unit = ::testing::UnitTest;

    // Owns the printer released from GoogleTest's listener list, so it is deleted with this
    // wrapper.
    explicit SkipWithoutReasonPrinter(Listener* printer) : printer_(printer) {}

    // Once set, the flag is never cleared: the first reasonless skip silences the printer for the
    // rest of the program.
    bool sawSkipWithoutReason() const { return silenced_; }

    void OnTestProgramStart(const Unit& unit) override { forward(&Listener::OnTestProgramStart, unit); }
    void OnTestIterationStart(const Unit& unit, int iteration) override {
        forward(&Listener::OnTestIterationStart, unit, iteration);
    }
    void OnEnvironmentsSetUpStart(const Unit& unit) override {
        forward(&Listener::OnEnvironmentsSetUpStart, unit);
    }
    void OnEnvironmentsSetUpEnd(const Unit& unit) override {
        forward(&Listener::OnEnvironmentsSetUpEnd, unit);
    }
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override {
        forward(&Listener::OnTestSuiteStart, suite);
    }
    void OnTestStart(const ::testing::TestInfo& test) override { forward(&Listener::OnTestStart, test); }
    void OnTestPartResult(const ::testing::TestPartResult& part) override {
        forward(&Listener::OnTestPartResult, part);
    }
    // The check comes before forwarding, so this test's end is already dropped and never printed
    // as skipped.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (!silenced_ && skippedWithoutReason(test))
            reportAsFailed(test);
        forward(&Listener::OnTestEnd, test);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
        forward(&Listener::OnTestSuiteEnd, suite);
    }
    void OnEnvironmentsTearDownStart(const Unit& unit) override {
        forward(&Listener::OnEnvironmentsTearDownStart, unit);
    }
    void OnEnvironmentsTearDownEnd(const Unit& unit) override {
        forward(&Listener::OnEnvironmentsTearDownEnd, unit);
    }
    void OnTestIterationEnd(const Unit& unit, int iteration) override {
        forward(&Listener::OnTestIterationEnd, unit, iteration);
    }
    void OnTestProgramEnd(const Unit& unit) override { forward(&Listener::OnTestProgramEnd, unit); }

private:
    // Every override above shares this one silence check; the pointer-to-member calls the same
    // event on the wrapped printer.
    template <typename... Parameters, typename... Arguments>
    void forward(void (Listener::*event)(Parameters...), const Arguments&... arguments) {
        if (!silenced_)
            (printer_.get()->*event)(arguments...);
    }

    // Reasonless when the test skipped and either the global environment failed (its results sit
    // in the ad hoc test result) or neither the test nor the environment gave a message. A failing
    // environment SetUp leaves every test skipped, and the first of them lands here.
    static bool skippedWithoutReason(const ::testing::TestInfo& test) {
        const ::testing::TestResult& environment = Unit::GetInstance()->ad_hoc_test_result();
        return test.result()->Skipped() && (environment.Failed() || !(givesReasonForSkip(*test.result()) ||
                                                                      givesReasonForSkip(environment)));
    }

    // Set first, so the OnTestEnd forwarded right after for this same test is already dropped.
    void reportAsFailed(const ::testing::TestInfo& test) {
        silenced_ = true;
        const bool environmentFailed = Unit::GetInstance()->ad_hoc_test_result().Failed();
        std::cout << "[  FAILED  ] " << test.test_suite_name() << '.' << test.name() << ": "
                  << (environmentFailed ? "not run, the tests' environment failed to set up (see above)"
                                        : "skipped without a reason; GTEST_SKIP() << names why")
                  << std::endl;
    }

    std::unique_ptr<Listener> printer_;
    bool silenced_ = false;
};

} // namespace

int runTests() {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Release takes the default printer out of the list and hands over its ownership, so
    // GoogleTest no longer calls it directly; only the wrapper appended next reaches it.
    auto* printer = new SkipWithoutReasonPrinter(listeners.Release(listeners.default_result_printer()));
    listeners.Append(printer);
    const int result = RUN_ALL_TESTS();
    // RUN_ALL_TESTS alone returns 0 when the only problem was a reasonless GTEST_SKIP(), so the
    // wrapper's flag forces 1.
    return result != 0 || printer->sawSkipWithoutReason() ? 1 : 0;
}

} // namespace tessarin::testing
