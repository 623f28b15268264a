// The rules of the CAD link that hold without a CAD program: quoting, the
// support-path comparison, and giving up at once or within the limit
// without spinning.
#include "base/cad_errors.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_drawings.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_quote.h"
#include "cadlink/cad_retry.h"
#include "cadlink/cad_start.h"
#include "cadlink/support_path_entries.h"
#include "core/clock.h"
#include "gui/scripted_message_service.h"
#include "win/quit_request.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

using tessarin::base::ACADERROR;
using namespace tessarin::cadlink;
using tessarin::Clock;
using tessarin::ipc::AutomationError;

TEST(CadQuote, EscapesBackslashAndQuoteAndRefusesLineBreaks) {
    tessarin::gui::ScopedScriptedMessages boxes;
    struct Case {
        QString text;
        std::optional<QString> quoted;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("\"abc\"")},
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("C:\\plan\\a.dwg"), QStringLiteral("\"C:\\\\plan\\\\a.dwg\"")},
        {QStringLiteral("x\") (command \"_quit"), QStringLiteral("\"x\\\") (command \\\"_quit\"")},
        {QStringLiteral("Größe \\\""), QStringLiteral("\"Größe \\\\\\\"\"")},
        {QStringLiteral("zwei\nZeilen"), std::nullopt},
        {QStringLiteral("cr\r"), std::nullopt},
        {QStringLiteral("nul") + QChar(0), std::nullopt},
    };
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(quoteForCad(c.text), c.quoted) << c.text.toStdString();
        refused += c.quoted ? 0 : 1;
    }
    ASSERT_EQ(boxes->boxes().size(), refused);
    EXPECT_EQ(boxes->boxes().first().kind, tessarin::gui::BoxKind::Warning);
    EXPECT_TRUE(boxes->boxes().first().text.contains(QStringLiteral("zwei Zeilen")));
}

TEST(SupportPathEntries, WholeEntriesWithoutRegardToCaseOrTrailingSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        bool found;
    } cases[] = {
        {"/p/SYS;/p/PRG", "/p/SYS", true}, {"/p/sys", "/p/SYS", true},     {"/p/SYS/;x", "/p/SYS", true},
        {"/p/SYS\\", "/p/SYS", true},      {" /p/SYS ;", "/p/SYS/", true}, {"/p/SYSTEM", "/p/SYS", false},
        {"/q/p/SYS", "/p/SYS", false},     {"", "/p/SYS", false},          {"/p/GRÖßE", "/p/größe", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SupportPathEntries(QString::fromUtf8(c.path)).contains(QString::fromUtf8(c.folder)),
                  c.found)
            << c.path << " / " << c.folder;
}

// Without a CAD program every function answers its give-up value at once:
// the fixed clock does not move, so nothing waited.
TEST(NoCadProgram, EveryFunctionGivesUpAtOnce) {
    tessarin::gui::ScopedScriptedMessages boxes;
    cadLink() = CadLinkState();
    cadLink().GCACADVER = QStringLiteral("15.0");
    const auto start = std::chrono::system_clock::from_time_t(1'800'000'000);
    Clock::setFixed(start);
    EXPECT_FALSE(ACADVAR(QStringLiteral("ACADVER")).toBool());
    EXPECT_EQ(ACADVAR(QStringLiteral("ACADVER")).metaType().id(), QMetaType::Bool);
    EXPECT_FALSE(ACADGETPROPERTY(CadProperty::SUPPORTPATH).isValid());
    EXPECT_FALSE(ACADMETHOD(CadMethod::LISTARX).isValid());
    ACADSETPROPERTY(CadProperty::VISIBLE, true);
    ACADCMD(QStringLiteral("_regen "));
    EXPECT_FALSE(cadLink().GCACADCAPTION.has_value());
    EXPECT_EQ(ACADHANDLE(), 0);
    EXPECT_EQ(ACADSHOW(), 0);
    ACADUNLOADARX({QStringLiteral("pelkarn")});
    ACADNEW();
    EXPECT_FALSE(ACADOPEN(QStringLiteral("/nicht/da.dwg"), QString()));
    EXPECT_EQ(GETMAPVERSION(), QStringLiteral("?"));
    EXPECT_EQ(Clock::now(), start);
    EXPECT_TRUE(boxes->boxes().isEmpty());
    Clock::useRealTime();
}

// A CAD program that cannot be reached costs the 30 seconds of the retry
// rule, asleep between attempts: on a clock running 30 times as fast that is
// about a second, of which the process spends only a small part on the CPU.
TEST(UnreachableCadProgram, GivesUpAfterTheLimitWithoutSpinning) {
    cadLink() = CadLinkState();
    cadLink().cadProgramPresent = true;
    cadLink().GCACADVER = QStringLiteral("15.0");
    Clock::useRealTime(30.0);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();
    const QVariant answer = ACADVAR(QStringLiteral("USERS1"));
    const auto clockElapsed = Clock::now() - start;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    Clock::useRealTime();
    cadLink() = CadLinkState();

    EXPECT_EQ(answer, QVariant(false));
    EXPECT_GE(clockElapsed, std::chrono::seconds(30));
    const auto cpuMicroseconds = [](const rusage& u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1'000'000LL + u.ru_utime.tv_usec +
               u.ru_stime.tv_usec;
    };
    const double cpuSeconds = double(cpuMicroseconds(after) - cpuMicroseconds(before)) / 1e6;
    const double realSeconds = std::chrono::duration<double>(clockElapsed).count() / 30.0;
    // A busy loop would use the CPU for all of the wait.
    EXPECT_LT(cpuSeconds, realSeconds * 0.5) << "CPU " << cpuSeconds << " s of " << realSeconds << " s";
}

// Once the program is asked to quit nothing is tried any more, and a quit
// asked for between two attempts ends the retries: the rule does not go
// round again however much of its 30 seconds is left.
TEST(QuitRequested, TheRetryRuleStopsTrying) {
    cadLink() = CadLinkState();
    cadLink().cadProgramPresent = true;
    cadLink().GCACADVER = QStringLiteral("15.0");
    int attempts = 0;
    const auto failing = [&attempts](int quitAt) {
        return [&attempts, quitAt] {
            if (++attempts == quitAt)
                tessarin::win::QuitRequest::request();
            return ACADERROR(AutomationError::client(AutomationError::Disconnected, QStringLiteral("x")));
        };
    };
    EXPECT_FALSE(underRetryRule(failing(3)).has_value());
    EXPECT_EQ(attempts, 3);

    attempts = 0;
    EXPECT_FALSE(underRetryRule(failing(0)).has_value());
    EXPECT_EQ(attempts, 0);
    EXPECT_TRUE(RetryDeadline().expired());
    cadLink() = CadLinkState();
}
