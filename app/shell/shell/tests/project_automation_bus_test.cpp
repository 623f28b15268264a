// The automation members reached as the CAD-side module reaches them: the
// application object on the session bus, its APPLICATIONWINDOW, that
// window's ACTIVEDOCUMENT, called from tessarin-auto in another process.
#include "project_main_window_fixture.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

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

// A WRITEDB whose name or object id is longer than its field answers "0" to
// the other process, a line in the program's log names the field, the
// length and the limit, and nothing is written, without a box: two ids that
// share their first ten characters stay two objects instead of overwriting
// the record of the id those ten characters make.
TEST_F(ProjectAutomationBusTest, AWriteLongerThanItsFieldAnswersZeroAndMergesNothing) {
    const QString document = QStringLiteral("APPLICATIONWINDOW.ACTIVEDOCUMENT.");
    ASSERT_EQ(callWhileServing({"call", document + "CREATEDB", "BUS", "2", "FL"}).out, QStringLiteral("1"));
    ASSERT_EQ(
        callWhileServing({"call", document + "WRITEDB", "01000", "Wohnen", "1", "AUT_OBJ_00", "1", "2", "3"})
            .out,
        QStringLiteral("1"));
    newLogLines();
    const struct {
        QStringList arguments;
        const char* logged;
    } refused[] = {
        {{"01000", "Wohnen", "2", "AUT_OBJ_000001A"},
         "Feld OBJ_ID: Die Objekt-ID ist 15 Zeichen lang; das Feld fasst höchstens 10 Zeichen."},
        {{"01000", "Wohnen", "3", "AUT_OBJ_000001B"},
         "Feld OBJ_ID: Die Objekt-ID ist 15 Zeichen lang; das Feld fasst höchstens 10 Zeichen."},
        {{"01000", QString(300, u'n'), "4", "X1"},
         "Feld BEZEICHN: Die Bezeichnung ist 300 Zeichen lang; das Feld fasst höchstens 220 Zeichen."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments.at(3).toStdString());
        const tessarin::testing::ProgramRun run =
            callWhileServing(QStringList{"call", document + "WRITEDB"} + c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QStringLiteral("0"));
        const QStringList lines = newLogLines();
        EXPECT_TRUE(lines.size() >= 2 && lines.at(lines.size() - 2).endsWith(QString::fromUtf8(c.logged)))
            << lines.join(u'\n').toStdString();
    }
    // The refusals raise no box (what the catalogue says of its tables in a
    // whole run is not this test's matter).
    for (const auto& box : messages->boxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("Zeichen lang"))) << box.text.toStdString();
    ASSERT_EQ(callWhileServing({"call", document + "CLOSEDB"}).out, QStringLiteral("1"));
    EXPECT_EQ(rowsOf(QStringLiteral("Plan/SACHDAT/FL_BUS.DBF"), QStringLiteral("DBFCDX")),
              (QList<QStringList>{{"01000", "Wohnen", "1", "1", "2", "3", "AUT_OBJ_00"}}));
}

// A CREATEDB whose name is too long for the files a creation makes answers
// "0" to the other process at once and makes nothing; the box that names
// the length and the limit comes only once the call has its answer.
TEST_F(ProjectAutomationBusTest, ACreateNameTooLongForAFileNameAnswersZeroBeforeItsBox) {
    const QString name(250, u'p');
    QProcess client;
    bool answeredBeforeTheBox = false;
    messages->whileShown(QStringLiteral("Fehler beim Erzeugen der Sachdatenbank!"),
                         [&] { answeredBeforeTheBox = client.waitForFinished(10000); });
    client.start(tessarin::testing::binPath(QStringLiteral("tessarin-auto")),
                 {QStringLiteral("Tessarin2000.Application"), QStringLiteral("call"),
                  QStringLiteral("APPLICATIONWINDOW.ACTIVEDOCUMENT.CREATEDB"), name, QStringLiteral("2"),
                  QStringLiteral("FL")});
    // However long a busy machine takes: the test's time limit bounds the wait.
    while (messages->boxes().isEmpty() && client.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A box that waits behind the answer.
    QCoreApplication::processEvents();
    ASSERT_TRUE(client.state() == QProcess::NotRunning || client.waitForFinished(-1));
    EXPECT_TRUE(answeredBeforeTheBox) << "the box held the call";
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()).trimmed(), QStringLiteral("0"));
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(
        messages->boxes().first().text,
        QStringLiteral("Ich kann die Sachdatenbank nicht erzeugen.\r\nDer Name der Bilanztabelle ist 250 "
                       "Zeichen lang; im Dateinamen ist Platz für höchstens 236 Zeichen."));
    EXPECT_TRUE(QDir(path(QStringLiteral("Plan/SACHDAT"))).entryList(QDir::Files).isEmpty());
}

// A balance name that is no plain file name ("OPENDB" with a separator, or
// too long for its file) is refused with "0" before its box, which names
// the name without making the box wider than the screen.
TEST_F(ProjectAutomationBusTest, ANameThatIsNoBalanceTableAnswersZeroBeforeItsBox) {
    for (const QString& name : {QString(250, u'p'), QStringLiteral("../Plan")}) {
        SCOPED_TRACE(name.left(20).toStdString());
        messages->clear();
        QProcess client;
        bool answeredBeforeTheBox = false;
        messages->whileShown(QStringLiteral("Achtung"),
                             [&] { answeredBeforeTheBox = client.waitForFinished(10000); });
        client.start(tessarin::testing::binPath(QStringLiteral("tessarin-auto")),
                     {QStringLiteral("Tessarin2000.Application"), QStringLiteral("call"),
                      QStringLiteral("APPLICATIONWINDOW.ACTIVEDOCUMENT.OPENDB"), name, QStringLiteral("FL")});
        // However long a busy machine takes: the test's time limit bounds the wait.
        while (messages->boxes().isEmpty() && client.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents(); // a box that waits behind the answer
        ASSERT_TRUE(client.state() == QProcess::NotRunning || client.waitForFinished(-1));
        EXPECT_TRUE(answeredBeforeTheBox) << "the box held the call";
        EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()).trimmed(), QStringLiteral("0"));
        ASSERT_EQ(messages->boxes().size(), 1);
        const QString text = messages->boxes().first().text;
        EXPECT_TRUE(text.contains(QStringLiteral("bezeichnet keine Bilanztabelle"))) << text.toStdString();
        EXPECT_LT(text.size(), 250) << "the name's middle is left out";
    }
}

} // namespace
} // namespace tessarin::projects
