// The automation members reached as the CAD-side module reaches them: the
// application object on the session bus, its APPLICATIONWINDOW, that
// window's ACTIVEDOCUMENT, called from tessarin-auto in another process.
#include "catalogue_fixture.h"
#include "projects/project_classes.h"
#include "shell/jop2000.h"
#include "shell/my_shell_window.h"
#include "support/test_process.h"
#include "xbase/table.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QUuid>

namespace tessarin::projects {
namespace {

// An exit code of -1 and empty output mean the tool did not finish in time.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Runs tessarin-auto while this process goes on serving its calls.
ToolRun callWhileServing(const QStringList& arguments) {
    QProcess tool;
    // The nested loop keeps this process answering bus calls while the tool runs. It ends when the
    // tool exits or after 30 seconds.
    QEventLoop loop;
    QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    tool.start(tessarin::testing::binPath(QStringLiteral("tessarin-auto")),
               QStringList{QStringLiteral("Tessarin2000.Application")} + arguments);
    loop.exec();
    // Still running means the timeout ended the loop: the tool is killed and the default ToolRun
    // is returned.
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()).trimmed()};
}

class ProjectAutomationBusTest : public catalogue::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        registerProjectClasses();
        // The Standard profile uses the DODIRID table, whose one row carries code 01000 and three
        // values.
        makeProfiles({{1, "Standard", "DODIRID"}});
        makeTable(QStringLiteral("DODIRID.DBF"),
                  {{"CODE_NR", "C", 5, 0}, {"WERT1", "N", 8, 2}, {"WERT2", "N", 8, 2}, {"WERT3", "N", 8, 2}},
                  {{"01000", 1.5, 2.5, 3.5}});
        // The folder the project's S_PFAD names, so tables created through the document land
        // there.
        QDir(dir.path()).mkpath(QStringLiteral("Plan/SACHDAT"));
        // A titled widget with an S_PFAD property, registered and made the active document as
        // "Plan". That makes ACTIVEDOCUMENT resolve to it, and TESTSTRING reads its title.
        auto* projectWindow = new QWidget(&mainWindow_);
        projectWindow->setWindowTitle(QStringLiteral("Plan"));
        projectWindow->setProperty("S_PFAD", path(QStringLiteral("Plan/SACHDAT/")));
        mainWindow_.REGISTERPROJECT(projectWindow);
        mainWindow_.setACTIVEDOCUMENTNAME(QStringLiteral("Plan"));
        application_.INIT();
        application_.setMainWindow(&mainWindow_);
    }

    MYSHELLWINDOW mainWindow_;
    JOP2000 application_{{{},
                          tessarin::testing::binPath(QStringLiteral("tessarin")),
                          QUuid::createUuid().toString(QUuid::WithBraces).toUpper()}};
};

TEST_F(ProjectAutomationBusTest, CreateWriteWalkAndCloseFromAnotherProcess) {
    const QString document = QStringLiteral("APPLICATIONWINDOW.ACTIVEDOCUMENT.");
    // The calls run in order, each in its own tool process, so each relies on the table state the
    // earlier ones left. CREATEDB makes BUS of kind FL, and two rows are written. GOTOPDB returns
    // to the first row, whose BEZEICHN is Wohnen, and NEXTCODEDB moves on to 02000. CLOSEDB closes
    // the table, after which OPENDB with "../BUS" answers 0.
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
        // Names the failing call by its arguments.
        SCOPED_TRACE(call.arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = callWhileServing(call.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QString::fromUtf8(call.answer));
    }
    // The file name joins the kind, an underscore and the name given to CREATEDB: FL and BUS give
    // FL_BUS.DBF. It is read with the DBFCDX driver and holds both written rows.
    EXPECT_EQ(rowsOf(QStringLiteral("Plan/SACHDAT/FL_BUS.DBF"), QStringLiteral("DBFCDX")).size(), 2);
}

} // namespace
} // namespace tessarin::projects
