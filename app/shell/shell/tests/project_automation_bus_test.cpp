// The automation members reached as the CAD-side module reaches them: the
// application object on the session bus, its APPLICATIONWINDOW, that
// window's ACTIVEDOCUMENT, called from tessarin-auto in another process.
#include "project_main_window_fixture.h"
#include "support/test_process.h"

namespace tessarin::projects {
namespace {

// Runs tessarin-auto while this process goes on serving its calls.
tessarin::testing::ProgramRun callWhileServing(const QStringList& arguments) {
    tessarin::testing::ProgramRun run = tessarin::testing::runServing(
        tessarin::testing::binPath(QStringLiteral("tessarin-auto")),
        QStringList{QStringLiteral("Tessarin2000.Application")} + arguments, 30000);
    run.out = run.out.trimmed();
    return run;
}

using ProjectAutomationBusTest = testing::ActiveProjectTest;

// A code with "ß" or "µ" that a client in another process sends over the
// bus reaches both code tables as it was written and finds its code by the
// tables' upper case.
TEST_F(ProjectAutomationBusTest, CodesWithSharpSAndMicroAreFoundFromAnotherProcess) {
    const QList<QVariantList> rows{{"Straße", "01300"}, {"Strasse", "01310"}, {"µ-Gewerbe", "01400"}};
    makeTable(QStringLiteral("NutzZuOr.DBF"), {{"NUTZUNG", "C", 20, 0}, {"CODE_NR", "C", 5, 0}}, rows,
              QStringLiteral("DBFNTX"));
    makeTable(QStringLiteral("stadtbau.DBF"), {{"SB_CODE", "C", 20, 0}, {"CODE_NR", "C", 5, 0}}, rows);
    const struct {
        const char* code;
        const char* designation;
    } cases[] = {{"straße", "01300"}, {"STRASSE", "01310"}, {"µ-GEWERBE", "01400"}};
    for (const auto& c : cases) {
        for (const char* member : {"CODEARCINFOTOJOP", "CODESTADTBAUTOJOP"}) {
            SCOPED_TRACE(std::string(member) + " " + c.code);
            const tessarin::testing::ProgramRun run = callWhileServing(
                {QStringLiteral("call"), QString::fromLatin1(member), QString::fromUtf8(c.code)});
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.out, QString::fromUtf8(c.designation));
        }
    }
}

TEST_F(ProjectAutomationBusTest, CreateWriteWalkAndCloseFromAnotherProcess) {
    const QString document = QStringLiteral("APPLICATIONWINDOW.ACTIVEDOCUMENT.");
    const struct {
        QStringList arguments;
        const char* answer;
    } calls[] = {
        {{"get", document + "TESTSTRING"}, "Ich bin das Projekt Plan"},
        {{"call", document + "CREATEDB", "BUS", "2", "FL"}, "1"},
        {{"call", document + "WRITEDB", "01000", "Wohnen", "12.5", "A1", "1", "2", "3"}, "1"},
        {{"call", document + "WRITEDB", "02000", "Mischgebiet", "7", "A2", "0", "0", "0"}, "1"},
        {{"call", document + "GOTOPDB"}, "1"},
        {{"call", document + "FIELDGETDB", "BEZEICHN"}, "Wohnen"},
        {{"call", document + "NEXTCODEDB"}, "02000"},
        {{"call", document + "CLOSEDB"}, "1"},
        {{"call", document + "OPENDB", "../BUS", "FL"}, "0"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.arguments.join(QLatin1Char(' ')).toStdString());
        const tessarin::testing::ProgramRun run = callWhileServing(call.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QString::fromUtf8(call.answer));
    }
    EXPECT_EQ(rowsOf(QStringLiteral("Plan/SACHDAT/FL_BUS.DBF"), QStringLiteral("DBFCDX")).size(), 2);
}

} // namespace
} // namespace tessarin::projects
