// tessarin-dde against a DDE server in a process of its own.
#include "../../call_timeout.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

using tessarin::testing::binPath;
using tessarin::testing::TestProcess;

namespace {

// Starts the built tool with these arguments, waits for it, and answers its exit code, standard
// output and standard error as the cases below compare them.
tessarin::testing::ProgramRun runTool(const QStringList& arguments) {
    return tessarin::testing::runProgram(QStringLiteral("tessarin-dde"), arguments);
}

} // namespace

TEST(DdeTool, SpeaksEveryTransactionAndReportsFailures) {
    // The process id keeps parallel test runs from meeting one another's service on the bus. The
    // blank in the name checks that spaces pass through unharmed.
    const QString service =
        QStringLiteral("Plan Nord-Ost ") + QString::number(QCoreApplication::applicationPid());
    TestProcess server(QStringLiteral("ipc_dde_test_server"), {service, QStringLiteral("SYSTEM")});
    // No call is made before the server prints "ready", so none can race its registration.
    ASSERT_TRUE(server.waitForLine(QStringLiteral("ready")));
    // The service is lower-cased and the topic and verb come in three spellings. Each case still
    // expects success, so names must match regardless of case.
    const QString spelled = service.toLower();

    // The cases run in order and build on each other. The poke stores "01020" under 14_CODE and
    // the next request reads it back. The execute is then returned by the request for LAST. Exit 1
    // carries the server's or the bus's reason, and exit 2 (a missing item, the unknown verb
    // advise) carries the usage text.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {{spelled, QStringLiteral("system"), QStringLiteral("poke"), QStringLiteral("14_CODE"),
          QStringLiteral("01020")},
         0,
         "",
         ""},
        {{spelled, QStringLiteral("System"), QStringLiteral("request"), QStringLiteral("14_code")},
         0,
         "01020\n",
         ""},
        {{spelled, QStringLiteral("SYSTEM"), QStringLiteral("EXECUTE"), QStringLiteral("vk-fläche |a")},
         0,
         "",
         ""},
        {{spelled, QStringLiteral("SYSTEM"), QStringLiteral("request"), QStringLiteral("LAST")},
         0,
         "vk-fläche |a\n",
         ""},
        {{spelled, QStringLiteral("SYSTEM"), QStringLiteral("execute"), QStringLiteral("NEIN")},
         1,
         "",
         "abgelehnt"},
        {{spelled, QStringLiteral("LINK"), QStringLiteral("request"), QStringLiteral("X")}, 1, "", "Thema"},
        {{QStringLiteral("Gibt es nicht"), QStringLiteral("SYSTEM"), QStringLiteral("request"),
          QStringLiteral("X")},
         1,
         "",
         "nicht erreichbar"},
        {{spelled, QStringLiteral("SYSTEM"), QStringLiteral("request")}, 2, "", "Aufruf"},
        {{spelled, QStringLiteral("SYSTEM"), QStringLiteral("advise"), QStringLiteral("X")}, 2, "", "Aufruf"},
    };
    for (const auto& c : cases) {
        const auto run = runTool(c.arguments);
        const std::string call = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << call;
        EXPECT_EQ(run.out, QString::fromUtf8(c.out)) << call;
        // Standard error is checked by containment, while standard output must match whole. An
        // empty `err` is contained in any text, so the successful cases only pin down the output.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err))) << call << ": " << run.err.toStdString();
    }
}

// A failure is told in the tool's German line and nothing else, however
// the process's end meets the bus's thread: run after run, no English word
// of Qt's follows it.
TEST(DdeTool, AFailureIsToldInGermanAloneEveryTime) {
    const QString service =
        QStringLiteral("Nur Deutsch ") + QString::number(QCoreApplication::applicationPid());
    TestProcess server(QStringLiteral("ipc_dde_test_server"), {service, QStringLiteral("SYSTEM")});
    ASSERT_TRUE(server.waitForLine(QStringLiteral("ready")));
    // A name no server has registered, for the unreachable case.
    const QString nobody = QStringLiteral("Niemand ") + QString::number(QCoreApplication::applicationPid());
    const struct {
        QStringList arguments;
        QString said;
    } cases[] = {
        {{service, QStringLiteral("GIBTESNICHT"), QStringLiteral("request"), QStringLiteral("X")},
         QStringLiteral("Der DDE-Dienst \"%1\" kennt das Thema \"GIBTESNICHT\" nicht.\n").arg(service)},
        {{nobody, QStringLiteral("SYSTEM"), QStringLiteral("request"), QStringLiteral("X")},
         QStringLiteral("Der DDE-Dienst \"%1\" ist nicht erreichbar.\n").arg(nobody)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // Stray messages depend on how the process's end meets the bus thread, so a single clean
        // run proves little. Twenty runs of each case must all be clean.
        for (int run = 0; run < 20; ++run) {
            const auto said = runTool(c.arguments);
            ASSERT_EQ(said.exitCode, 1);
            // The whole of standard error must be exactly the one German line, so any added text
            // fails.
            ASSERT_EQ(said.err, c.said) << "run " << run;
        }
    }
}

// A server that stopped keeps its name on the bus but never answers: the
// tool gives up after its timeout, says so and fails.
TEST(DdeTool, AStoppedServerEndsTheCallAfterTheTimeout) {
    const QString service =
        QStringLiteral("Angehalten ") + QString::number(QCoreApplication::applicationPid());
    TestProcess server(QStringLiteral("ipc_dde_test_server"), {service, QStringLiteral("SYSTEM")});
    ASSERT_TRUE(server.waitForLine(QStringLiteral("ready")));
    const qint64 pid = server.process().processId();
    // SIGSTOP freezes the server. It keeps its name on the bus but answers nothing.
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    const auto stopped =
        runTool({QStringLiteral("--timeout"), QStringLiteral("1"), service, QStringLiteral("SYSTEM"),
                 QStringLiteral("request"), QStringLiteral("LAST")});
    // A zero timeout is refused as a wrong call (exit 2). It is checked while the server is still
    // stopped.
    const auto wrong = runTool({QStringLiteral("--timeout"), QStringLiteral("0"), service,
                                QStringLiteral("SYSTEM"), QStringLiteral("request"), QStringLiteral("LAST")});
    ::kill(pid_t(pid), SIGCONT);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("nicht rechtzeitig geantwortet")))
        << stopped.err.toStdString();
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("Aufruf")));
    // Awake again, it answers as before.
    const auto awake = runTool({QStringLiteral("--timeout"), QStringLiteral("5"), service,
                                QStringLiteral("SYSTEM"), QStringLiteral("execute"), QStringLiteral("wach")});
    EXPECT_EQ(awake.exitCode, 0) << awake.err.toStdString();
}

// A stopped server must not keep a script waiting for ever, and a box the
// server shows must leave a person time to answer: a minute unless the
// script says otherwise, and never a bound that is no bound.
TEST(CallTimeout, IsAMinuteUnlessTheScriptSetsOneOfAtMostADay) {
    // takeCallTimeout turns "--timeout N" at the front into milliseconds (5 gives 5000, 86400
    // gives 86400000) and removes both words. With no option the result is 60000 and the list is
    // untouched. A zero, a value over 86400, a non-number or a missing value gives nullopt and
    // leaves the list as it was.
    const struct {
        QStringList arguments;
        std::optional<int> milliseconds;
        QStringList left;
    } cases[] = {
        {{"SYSTEM", "request", "LAST"}, 60000, {"SYSTEM", "request", "LAST"}},
        {{}, 60000, {}},
        {{"--timeout", "5", "SYSTEM"}, 5000, {"SYSTEM"}},
        {{"--timeout", "86400"}, 86400000, {}},
        {{"--timeout", "0", "SYSTEM"}, std::nullopt, {"--timeout", "0", "SYSTEM"}},
        {{"--timeout", "86401"}, std::nullopt, {"--timeout", "86401"}},
        {{"--timeout", "x"}, std::nullopt, {"--timeout", "x"}},
        {{"--timeout"}, std::nullopt, {"--timeout"}},
    };
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // Both the answer and what is left of the list are compared, so taking the words off is
        // checked alongside the value.
        EXPECT_EQ(tessarin::tools::takeCallTimeout(arguments), c.milliseconds);
        EXPECT_EQ(arguments, c.left);
    }
}
