// tessarin-dde against a DDE server in a process of its own.
#include "support/test_process.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using tessarin::testing::binPath;
using tessarin::testing::TestProcess;

namespace {

tessarin::testing::ProgramRun runTool(const QStringList& arguments) {
    return tessarin::testing::runProgram(QStringLiteral("tessarin-dde"), arguments);
}

} // namespace

TEST(DdeTool, SpeaksEveryTransactionAndReportsFailures) {
    const QString service =
        QStringLiteral("Plan Nord-Ost ") + QString::number(QCoreApplication::applicationPid());
    TestProcess server(QStringLiteral("ipc_dde_test_server"), {service, QStringLiteral("SYSTEM")});
    ASSERT_TRUE(server.waitForLine(QStringLiteral("ready")));
    const QString spelled = service.toLower();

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
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err))) << call << ": " << run.err.toStdString();
    }
}
