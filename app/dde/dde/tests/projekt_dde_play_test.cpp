// The CAD-side module's part played by the stand-in's script player: it fills
// a balance table of 1,000 drawing objects through the project's service on a
// private bus, and the table and its index come out sound.
#include "dde/project_dde_owner.h"
#include "dde/projekt_dde_server.h"
#include "gui/scripted_message_service.h"
#include "harrowin/db_general_db_server.h"
#include "private_session_bus.h"
#include "support/test_process.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tessarin::dde::PROJEKTDDESERVER;
using tessarin::harrowin::dbGeneralDBServer;

namespace {

// AddGlobalTestEnvironment takes ownership of the bus and sets it up before any test, so the
// server and the player meet on a bus of their own.
const auto* bus = ::testing::AddGlobalTestEnvironment(new tessarin::cadlink::test::PrivateSessionBus);

class ProjectRecord : public tessarin::dde::ProjectDdeOwner {
public:
    explicit ProjectRecord(QString folder) : folder_(std::move(folder)) {}
    // S_PFAD answers the temporary folder, so the balance table is made there; every other field
    // answers the project's name.
    QString projectField(const QString& name) const override {
        return name == QLatin1String("S_PFAD") ? folder_ : QStringLiteral("Nordring Süd");
    }

private:
    QString folder_;
};

// Runs a program to its end while this process keeps serving.
int runServed(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    const tessarin::testing::ProgramRun run =
        tessarin::testing::runServing(tessarin::testing::binPath(program), arguments);
    if (output)
        *output = run.out + run.err;
    return run.exitCode;
}

} // namespace

TEST(ProjektDdePlay, TheScriptPlayerFillsABalanceTableOfAThousandObjects) {
    QTemporaryDir dir;
    // This is a process-wide setting; it is switched back off at the end of the test.
    dbGeneralDBServer::SetDeletedHidden(true);
    tessarin::gui::ScopedScriptedMessages messages;
    ProjectRecord project(dir.path() + QStringLiteral("/"));
    PROJEKTDDESERVER server(QStringLiteral("NORDRING SÜD"), project);
    ASSERT_TRUE(server.isRegistered());

    constexpr int objects = 1000;
    // Creates the table FL_PLAN1.DBF in the S_PFAD folder, which is checked further down.
    QString script = QStringLiteral("execute Nordring_Sued FLAECHEN INIT|PLAN1|2|fl\n");
    // For i = 8 the line is WRITE|01010|Fläche 1|8.25|O0008; codes cycle through seven values,
    // 01000 to 01060, and object ids are lower-case hex, so i = 255 gives O00ff.
    for (int i = 0; i < objects; ++i)
        script += QStringLiteral("execute NORDRING_SUED FLAECHEN \"WRITE|%1|Fläche %2|%3.25|O%4\"\n")
                      .arg(1000 + 10 * (i % 7), 5, 10, QLatin1Char('0'))
                      .arg(i % 7)
                      .arg(i)
                      .arg(i, 4, 16, QLatin1Char('0'));
    // "o0001" differs from the id of i = 1 ("O0001") only in case. The count of 1000 and the code
    // 09999 found for O0001 show that it replaces that record instead of adding one.
    script += QStringLiteral("execute NORDRING_SUED FLAECHEN \"WRITE|09999|Nachtrag|1|o0001\"\n"
                             "execute NORDRING_SUED FLAECHEN CLOSE\n"
                             "request NORDRING_SUED SYSTEM S_PFAD\n");
    QFile scriptFile(dir.filePath(QStringLiteral("fuellen.txt")));
    ASSERT_TRUE(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write(script.toUtf8());
    scriptFile.close();

    const QString journal = dir.filePath(QStringLiteral("journal.txt"));
    EXPECT_EQ(runServed(QStringLiteral("tessarin-cadhost"), {QStringLiteral("--play"), scriptFile.fileName(),
                                                             QStringLiteral("--journal"), journal}),
              0);
    QFile journalFile(journal);
    ASSERT_TRUE(journalFile.open(QIODevice::ReadOnly));
    const QString played = QString::fromUtf8(journalFile.readAll());
    // INIT, 1000 writes, the late write and CLOSE give 1003 OK answers; the request answers its
    // value instead.
    EXPECT_EQ(played.count(QStringLiteral(" -> OK")), objects + 3);
    EXPECT_TRUE(played.contains(QStringLiteral("S_PFAD -> \"") + dir.path()))
        << played.right(300).toStdString();
    // No message box was shown during the whole run.
    EXPECT_TRUE(messages->boxes().isEmpty());

    const QString table = dir.filePath(QStringLiteral("FL_PLAN1.DBF"));
    QString report;
    // The checker's report must name the CODE_NR and OBJ_ID fields of the table it checked.
    EXPECT_EQ(runServed(QStringLiteral("tessarin-dbf"), {QStringLiteral("check"), table}, &report), 0)
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("CODE_NR"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("OBJ_ID"))) << report.toStdString();

    dbGeneralDBServer written(table, true, true, QStringLiteral("DBFCDX"));
    EXPECT_EQ(written.Count(), objects) << "the late write replaced object O0001";
    // Seeking by OBJ_ID requires the table's index on that field to be usable after the run.
    ASSERT_TRUE(written.SetOrder(QStringLiteral("OBJ_ID")));
    ASSERT_TRUE(written.Seek(QStringLiteral("O0001")));
    EXPECT_EQ(written.FieldGet("CODE_NR").toString().trimmed(), QStringLiteral("09999"));
    dbGeneralDBServer::SetDeletedHidden(false);
}
