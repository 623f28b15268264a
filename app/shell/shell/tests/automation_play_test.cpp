// The project window's automation members driven as the CAD-side module
// drives them: the stand-in's script player, in a process of its own, gets
// the application object, follows APPLICATIONWINDOW and ACTIVEDOCUMENT to
// the active project and calls the members on it; the program's log, the
// player's journal, the tables written and the balance window shown are
// checked.
#include "balances/balance_list_model.h"
#include "balances/balance_window_makers.h"
#include "balances/wdta_fl_bil.h"
#include "balances/wdta_fl_bil_table.h"
#include "gui/window_placement.h"
#include "private_session_bus.h"
#include "project_main_window_fixture.h"
#include "projects/project_automation.h"
#include "projects/project_window_maker.h"
#include "projects/shared/balance_windows.h"
#include "projects/tab_info.h"
#include "projects/wdtapm.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "support/test_process.h"
#include "tables/chk_projekt_db.h"
#include "tables/pm_db.h"

#include <QDir>

namespace tessarin::projects {
namespace {

// Registered during static initialisation, so the private session bus is set up before the first
// test in this binary runs. The pointer is kept only so that the call is made.
const auto* bus = ::testing::AddGlobalTestEnvironment(new cadlink::test::PrivateSessionBus);

class AutomationPlayTest : public testing::ActiveProjectTest {
protected:
    void TearDown() override {
        // Resets the makers that some tests install, through installBalanceWindowMakers or
        // installProjectWindowMaker, so that none of them carries over into the next test. The
        // base class's TearDown runs last.
        base::setProjectWindowMaker({});
        setBalanceWindowMaker({});
        setObjectExplorerMaker({});
        ActiveProjectTest::TearDown();
    }

    // Plays the script in the stand-in while this process serves its calls;
    // answers the journal's lines.
    QStringList play(const QString& script) {
        const QString scriptFile = path(QStringLiteral("skript.txt"));
        const QString journalFile = path(QStringLiteral("journal.txt"));
        // The old journal is removed first, so that a player that writes none is caught by the
        // open below instead of reading a stale journal.
        QFile::remove(journalFile);
        QFile file(scriptFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script.toUtf8());
        file.close();

        const tessarin::testing::ProgramRun player = tessarin::testing::runServing(
            tessarin::testing::binPath(QStringLiteral("tessarin-cadhost")),
            {QStringLiteral("--play"), scriptFile, QStringLiteral("--journal"), journalFile});
        // An exit code of -1 means the player did not end. The player's error output is shown with
        // the failure.
        EXPECT_NE(player.exitCode, -1) << "the script player did not end: " << player.err.toStdString();
        QFile journal(journalFile);
        EXPECT_TRUE(journal.open(QIODevice::ReadOnly));
        // Empty lines are skipped, so the journal's final newline adds no line.
        return QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    ProjectAutomation* document() const {
        // Answers null when there is no active document or it is not a ProjectAutomation.
        return qobject_cast<ProjectAutomation*>(mainWindow_.ACTIVEDOCUMENT());
    }
    // A project whose six folders are "<folder>/<field>/" below the test's
    // folder, made on disk.
    void addProject(const QString& name, const QString& folder) const {
        tables::PM_DB table;
        // An ASSERT in this helper returns only from the helper, and the test goes on.
        ASSERT_TRUE(table.Used() && table.Append());
        EXPECT_TRUE(table.FieldPut("NAME", name));
        for (const char* field : {"Z_PFAD", "R_PFAD", "S_PFAD", "T_PFAD", "K_PFAD", "M_PFAD"}) {
            // Each field's folder is "<folder>/<field>/" under the test's folder, with a trailing
            // "/", and is made on disk before it is stored.
            const QString subfolder = path(folder + u'/' + QLatin1String(field)) + u'/';
            QDir().mkpath(subfolder);
            EXPECT_TRUE(table.FieldPut(QLatin1String(field), subfolder));
        }
        EXPECT_TRUE(table.SaveRecord());
    }
};

TEST_F(AutomationPlayTest, TheModuleReachesTheActiveProjectByReferenceAndFillsAndWalksItsBalance) {
    // 1,000 objects under three codes; the catalogue lacks the last code.
    QString script = QStringLiteral("get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT\n"
                                    "get $PROJEKT.TESTSTRING\n"
                                    "call $PROJEKT.CREATEDB B1 2 FL\n");
    for (int i = 0; i < 1000; ++i) {
        // Objects 0 to 399 go under 01000 (400 of them) and 400 to 998 under 02000 (599). Only
        // object 999 goes under 09999.
        const char* code = i < 400 ? "01000" : i < 999 ? "02000" : "09999";
        // The value is i%50 followed by ".5", so object 0 writes 0.5 and object 73 writes 23.5.
        script += QStringLiteral("call $PROJEKT.WRITEDB %1 \"Fläche %2\" %3.5 OBJ%2\n")
                      .arg(QLatin1String(code))
                      .arg(i)
                      .arg(i % 50);
    }
    const QString walk = QStringLiteral("call $PROJEKT.GOTOPDB\n"
                                        "call $PROJEKT.FIELDGETDB BEZEICHN\n"
                                        "call $PROJEKT.FIELDGETDB WERT2\n"
                                        "call $PROJEKT.NEXTCODEDB -> CODE\n"
                                        "call $PROJEKT.FIELDGETDB CODE_NR\n"
                                        "call $PROJEKT.NEXTCODEDB\n"
                                        "call $PROJEKT.FIELDGETDB WERT1\n"
                                        "call $PROJEKT.NEXTCODEDB\n"
                                        "call $PROJEKT.NEXTCODEDB\n"
                                        "call $PROJEKT.SKIPDB\n"
                                        "call $PROJEKT.FIELDGETDB GIBTSNICHT\n"
                                        "call $PROJEKT.CLOSEDB\n"
                                        "call APPLICATIONWINDOW.ACTIVEDOCUMENT.CLOSEDB\n"
                                        "call APPLICATIONWINDOW.ACTIVEDOCUMENT.OPENDB B1 FL\n"
                                        "call $PROJEKT.FIELDGETDB OBJ_ID\n"
                                        "get APPLICATIONWINDOW.ACTIVEDOCUMENTNAME.TESTSTRING\n"
                                        "call $PROJEKT.CLOSEDB\n");
    const QStringList journal = play(script + walk);

    // 3 head lines, 1000 WRITEDB lines and 17 walk lines. On failure, the journal's last 2000
    // characters are printed.
    ASSERT_EQ(journal.size(), 3 + 1000 + 17) << journal.join(QLatin1Char('\n')).right(2000).toStdString();
    EXPECT_EQ(journal.mid(0, 3),
              QStringList({"PLAY get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT -> <Objekt>",
                           "PLAY get $PROJEKT.TESTSTRING -> \"Ich bin das Projekt Plan\"",
                           "PLAY call $PROJEKT.CREATEDB B1 2 FL -> \"1\""}));
    EXPECT_EQ(journal.at(3),
              QStringLiteral("PLAY call $PROJEKT.WRITEDB 01000 \"Fläche 0\" 0.5 OBJ0 -> \"1\""));
    // Every one of the 1000 writes answers "1".
    EXPECT_EQ(journal.mid(3, 1000).filter(QStringLiteral(" -> \"1\"")).size(), 1000);
    // NEXTCODEDB answers 02000 and then 09999, then empty once the codes run out. The second
    // CLOSEDB answers "0" because the table is already closed.
    EXPECT_EQ(journal.mid(1003),
              QStringList({
                  "PLAY call $PROJEKT.GOTOPDB -> \"1\"",
                  "PLAY call $PROJEKT.FIELDGETDB BEZEICHN -> \"Fläche 0\"",
                  "PLAY call $PROJEKT.FIELDGETDB WERT2 -> 3", // the field has no decimals
                  "PLAY call $PROJEKT.NEXTCODEDB -> CODE -> \"02000\"",
                  "PLAY call $PROJEKT.FIELDGETDB CODE_NR -> \"02000\"",
                  "PLAY call $PROJEKT.NEXTCODEDB -> \"09999\"",
                  "PLAY call $PROJEKT.FIELDGETDB WERT1 -> -1",
                  "PLAY call $PROJEKT.NEXTCODEDB -> \"\"",
                  "PLAY call $PROJEKT.NEXTCODEDB -> \"\"",
                  "PLAY call $PROJEKT.SKIPDB -> EMPTY",
                  "PLAY call $PROJEKT.FIELDGETDB GIBTSNICHT -> EMPTY",
                  "PLAY call $PROJEKT.CLOSEDB -> \"1\"",
                  "PLAY call APPLICATIONWINDOW.ACTIVEDOCUMENT.CLOSEDB -> \"0\"",
                  "PLAY call APPLICATIONWINDOW.ACTIVEDOCUMENT.OPENDB B1 FL -> \"1\"",
                  "PLAY call $PROJEKT.FIELDGETDB OBJ_ID -> \"OBJ0\"",
                  "PLAY get APPLICATIONWINDOW.ACTIVEDOCUMENTNAME.TESTSTRING -> FEHLER ACTIVEDOCUMENTNAME ist "
                  "kein Objekt (OLE Automation Client)",
                  "PLAY call $PROJEKT.CLOSEDB -> \"1\"",
              }));

    const QStringList log = newLogLines();
    // One CreateDB line, 1000 WriteDB lines and 10 from the walk. FIELDGETDB and TESTSTRING add
    // none, and the failed second CLOSEDB still adds a line.
    ASSERT_EQ(log.size(), 1 + 1000 + 10);
    EXPECT_EQ(log.first(), QStringLiteral("ActiveX-Anfrage: CreateDB B1 FL"));
    EXPECT_EQ(log.at(1), QStringLiteral("ActiveX-Anfrage: WriteDB 01000 Fläche 0 OBJ0"));
    // Index 1 is object 0, so index 1000 is object 999, the only one under 09999.
    EXPECT_EQ(log.at(1000), QStringLiteral("ActiveX-Anfrage: WriteDB 09999 Fläche 999 OBJ999"));
    // FIELDGETDB writes no line; SKIPDB and CLOSEDB end with a blank.
    EXPECT_EQ(log.mid(1001), QStringList({"ActiveX-Anfrage: GoTopDB", "ActiveX-Anfrage: NextCodeDB",
                                          "ActiveX-Anfrage: NextCodeDB", "ActiveX-Anfrage: NextCodeDB",
                                          "ActiveX-Anfrage: NextCodeDB", "ActiveX-Anfrage: SkipDB ",
                                          "ActiveX-Anfrage: CloseDB ", "ActiveX-Anfrage: CloseDB ",
                                          "ActiveX-Anfrage: OpenDB B1 FL", "ActiveX-Anfrage: CloseDB "}));
    // All 1000 rows reached the table, read with the DBFCDX driver.
    EXPECT_EQ(rowsOf(QStringLiteral("Plan/SACHDAT/FL_B1.DBF"), QStringLiteral("DBFCDX")).size(), 1000);
    EXPECT_TRUE(messages->boxes().isEmpty());
}

// A balance table holds Windows-1252: WRITEDB with a name or object id that
// holds a character the table cannot store answers "0", the program's log
// names the character, and the table and its index stay as they were;
// Windows-1252 letters are written as they are.
TEST_F(AutomationPlayTest, AWriteTheBalanceTableCannotStoreAnswersZero) {
    const QStringList made = play(QStringLiteral("get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT\n"
                                                 "call $PROJEKT.CREATEDB B1 2 FL\n"
                                                 "call $PROJEKT.WRITEDB 01000 Wiese 1 OBJ0\n"
                                                 "call $PROJEKT.CLOSEDB\n"));
    // CREATEDB, WRITEDB and CLOSEDB answer "1". The get answers an object, not "1".
    ASSERT_EQ(made.filter(QStringLiteral(" -> \"1\"")).size(), 3) << made.join(u'|').toStdString();
    // The table's index is made anew whenever the table is opened.
    const auto table = [this] {
        // Compares raw bytes, so any change to the table file would show, not just a change in its
        // rows.
        return tessarin::testing::readBytes(path(QStringLiteral("Plan/SACHDAT/FL_B1.DBF")));
    };
    const QByteArray before = table();
    // Discards the log lines of the setup run, so the checks below see only this run's refusals.
    newLogLines();

    QString script = QStringLiteral("get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT\n"
                                    "call $PROJEKT.OPENDB B1 FL\n");
    // Each unstorable text is tried three times: as the name of a new object OBJ1, as the name of
    // the existing OBJ0, and as an object id. That is why the name refusal is expected twice and
    // the id refusal once.
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        script += QStringLiteral("call $PROJEKT.WRITEDB 01000 \"%1\" 1 OBJ1\n"
                                 "call $PROJEKT.WRITEDB 01000 \"%1\" 1 OBJ0\n"
                                 "call $PROJEKT.WRITEDB 01000 Wiese 1 \"%1\"\n")
                      .arg(QString::fromUtf8(c.text));
    }
    script += QStringLiteral("call $PROJEKT.CLOSEDB\n");
    const QStringList refused = play(script);
    const auto writes = qsizetype(3 * std::size(tessarin::testing::kUnstorableTexts));
    // The get and OPENDB come first, then every write, then CLOSEDB.
    ASSERT_EQ(refused.size(), 2 + writes + 1) << refused.join(u'|').toStdString();
    // mid(2, writes) takes only the WRITEDB lines, and every one of them must answer "0".
    EXPECT_EQ(refused.mid(2, writes).filter(QStringLiteral(" -> \"0\"")).size(), writes)
        << refused.join(u'|').toStdString();
    EXPECT_EQ(table(), before);
    const QStringList log = newLogLines();
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        for (const char* subject : {"Die Bezeichnung", "Die Objekt-ID"}) {
            EXPECT_EQ(
                log.filter(QString::fromStdString(tessarin::testing::refusalOf(subject, c, "?"))).size(),
                QLatin1String(subject) == QLatin1String("Die Bezeichnung") ? 2 : 1)
                << c.text << ' ' << subject;
        }
    }

    QString accepted = QStringLiteral("get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT\n"
                                      "call $PROJEKT.OPENDB B1 FL\n");
    for (const auto& c : tessarin::testing::kStorableTexts) {
        accepted += QStringLiteral("call $PROJEKT.WRITEDB 01000 \"%1\" 1 \"%2\"\n")
                        .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.text).left(10));
    }
    accepted += QStringLiteral("call $PROJEKT.CLOSEDB\n");
    EXPECT_EQ(play(accepted).filter(QStringLiteral(" -> \"1\"")).size(),
              qsizetype(2 + std::size(tessarin::testing::kStorableTexts)));
    const QList<QStringList> rows =
        rowsOf(QStringLiteral("Plan/SACHDAT/FL_B1.DBF"), QStringLiteral("DBFCDX"));
    QStringList names;
    for (const QStringList& row : rows)
        names << row.at(1);
    QStringList expected{QStringLiteral("Wiese")};
    for (const auto& c : tessarin::testing::kStorableTexts)
        expected << QString::fromUtf8(c.text);
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(messages->boxes().isEmpty());
}

// Without an active project the application window answers no object, and
// the module's call fails on its side; nothing reaches a project.
TEST_F(AutomationPlayTest, WithoutAnActiveProjectThePathFailsOnTheModulesSide) {
    // An empty name leaves the application window with no active document.
    mainWindow_.setACTIVEDOCUMENTNAME(QString());
    const QStringList journal = play(QStringLiteral("get APPLICATIONWINDOW.ACTIVEDOCUMENT\n"
                                                    "call APPLICATIONWINDOW.ACTIVEDOCUMENT.GOTOPDB\n"));
    EXPECT_EQ(journal,
              QStringList({"PLAY get APPLICATIONWINDOW.ACTIVEDOCUMENT -> EMPTY",
                           "PLAY call APPLICATIONWINDOW.ACTIVEDOCUMENT.GOTOPDB -> FEHLER ACTIVEDOCUMENT "
                           "ist kein Objekt (OLE Automation Client)"}));
    // No log line is written, because no call reached the program.
    EXPECT_EQ(newLogLines(), QStringList());
}

// The module writes a balance of 500 objects through the members and asks
// for the balance window, which opens on top with every object in its list.
TEST_F(AutomationPlayTest, FiveHundredObjectsWrittenByTheModuleAreShownInTheBalanceWindow) {
    // SHOWFLBIL can open the balance window only with the makers installed. TearDown removes them
    // again.
    balances::installBalanceWindowMakers();
    QString script = QStringLiteral("get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT\n"
                                    "call $PROJEKT.CREATEDB NORD 2 FL\n");
    // Object i takes codes[i % 5]. 01100 appears twice in the list, so it gets 200 objects and the
    // other codes 100 each.
    const char* codes[] = {"02200", "01100", "04100", "01100", "09999"};
    double total = 0;
    for (int i = 0; i < 500; ++i) {
        // For example, object 3 has size 100.75. The total is summed from the same doubles that go
        // into the script, for the comparison below.
        const double size = 100 + i * 0.25;
        total += size;
        // %1 fills both the code and the name, as in "Nutzung 02200". The size is written with two
        // decimals, and the object id is i as five zero-padded hex digits, so 255 becomes "000ff".
        script += QStringLiteral("call $PROJEKT.WRITEDB %1 \"Nutzung %1\" %2 %3 1 2 3\n")
                      .arg(QLatin1String(codes[i % 5]))
                      .arg(size, 0, 'f', 2)
                      .arg(i, 5, 16, QLatin1Char('0'));
    }
    script += QStringLiteral("call $PROJEKT.CLOSEDB\n"
                             "call $PROJEKT.SHOWFLBIL NORD\n");
    const QStringList journal = play(script);
    // The get, CREATEDB, 500 writes, CLOSEDB and SHOWFLBIL.
    ASSERT_EQ(journal.size(), 504);
    // Everything but the get answers "1". On failure, the last line is printed, which is the
    // SHOWFLBIL answer.
    EXPECT_EQ(journal.filter(QStringLiteral(" -> \"1\"")).size(), 503) << journal.last().toStdString();

    ProjectAutomation* automation = document();
    ASSERT_NE(automation, nullptr);
    // A QPointer reads null if the window is deleted, which would make the later checks fail
    // rather than touch a dead object.
    QPointer<balances::WDTAFLBIL> window = qobject_cast<balances::WDTAFLBIL*>(automation->balanceWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ONTOP());
    EXPECT_EQ(window->DATEINAME(), path(QStringLiteral("Plan/SACHDAT/FL_NORD.DBF")));
    ASSERT_EQ(window->pages().size(), 1);
    const balances::BalanceListModel* list = window->pages().first()->listModel();
    ASSERT_EQ(list->rowCount(), 500);
    // In code order, each object once, the sizes summed as written.
    const QList<balances::BalanceRun> runs = list->balance().runs();
    QStringList runCodes;
    double sum = 0;
    for (const balances::BalanceRun& run : runs) {
        runCodes << run.code;
        sum += run.sum;
    }
    // The runs come in code order, even though the codes were written cycled. Both sets of 01100
    // objects fall into one run.
    EXPECT_EQ(runCodes, QStringList({"01100", "02200", "04100", "09999"}));
    EXPECT_NEAR(sum, total, 1e-6);
    EXPECT_EQ(list->data(list->index(0, 0)).toString(), QStringLiteral("01100"));
    // Skips the CreateDB line and the 500 WriteDB lines.
    EXPECT_EQ(newLogLines().mid(501),
              QStringList(
                  {"ActiveX-Anfrage: CloseDB ", "ActiveX-Anfrage: ShowFlBil NORD", "Flächenbilanz zeigen"}));
    // The window is deleted here, because the test made it through the makers.
    delete window.data();
}

// A table from before keys were kept apart holds two projects of one key
// (ö/oe, ß/ss, case, blank/"_"). Of the two only the one opened first is
// opened, and the module's balance goes into its attribute folder; once the
// main window's CLOSEPROJEKT closed it as the active project, the other one
// opens and gets the next balance.
TEST_F(AutomationPlayTest, OfTwoProjectsOfOneKeyTheOpenOneGetsTheModulesBalance) {
    // The project table has to exist before addProject appends to it.
    ASSERT_TRUE(tables::CHKPROJEKTDB());
    installProjectWindowMaker();
    // The script below makes the balance PLAN8, so its table file shows which project's attribute
    // folder received it.
    const auto balanceIn = [this](const QString& folder) {
        return QFile::exists(path(folder + QStringLiteral("/S_PFAD/FL_PLAN8.DBF")));
    };
    const QString script = QStringLiteral("get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT\n"
                                          "get $PROJEKT.TESTSTRING\n"
                                          "call $PROJEKT.CREATEDB PLAN8 2 FL\n"
                                          "call $PROJEKT.WRITEDB 01000 Wohnen 12.5 A1\n"
                                          "call $PROJEKT.CLOSEDB\n");
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {
        {"Oeko-Quartier", "Öko-Quartier"},
        {"Große Straße 5", "GROSSE STRASSE 5"},
        {"Plan Nord", "plan_nord"},
    };
    // Each project gets its own folder, P1 and P2 for the first pair, P3 and P4 for the next.
    int made = 0;
    for (const auto& pair : pairs) {
        const QString first = QString::fromUtf8(pair.first);
        const QString second = QString::fromUtf8(pair.second);
        SCOPED_TRACE(first.toStdString());
        const QString firstFolder = QStringLiteral("P%1").arg(++made);
        const QString secondFolder = QStringLiteral("P%1").arg(++made);
        addProject(first, firstFolder);
        addProject(second, secondFolder);
        // Cleared so that the count below sees only the refusal for this pair.
        messages->clear();

        mainWindow_.DATEIPROJEKTBEARBEITEN(first);
        mainWindow_.DATEIPROJEKTBEARBEITEN(second);
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Projekt laden"));
        EXPECT_TRUE(messages->boxes().first().text.startsWith(
            QStringLiteral("Das Projekt %1 kann nicht neben dem geöffneten Projekt %2 geöffnet werden")
                .arg(second, first)))
            << messages->boxes().first().text.toStdString();
        EXPECT_FALSE(mainWindow_.ISOPENPROJEKT(second));
        // value(1) is the TESTSTRING answer. It reads empty instead of failing if the journal is
        // shorter.
        EXPECT_EQ(play(script).value(1),
                  QStringLiteral("PLAY get $PROJEKT.TESTSTRING -> \"Ich bin das Projekt %1\"").arg(first));
        EXPECT_TRUE(balanceIn(firstFolder));
        EXPECT_FALSE(balanceIn(secondFolder));

        mainWindow_.CLOSEPROJEKT();
        // Deleted windows are deleted now, so that the closed project is really gone before it is
        // checked and the second one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(mainWindow_.ISOPENPROJEKT(first));
        mainWindow_.DATEIPROJEKTBEARBEITEN(second);
        ASSERT_TRUE(mainWindow_.ISOPENPROJEKT(second));
        const QStringList journal = play(script);
        // CREATEDB, WRITEDB and CLOSEDB answer "1".
        EXPECT_EQ(journal.filter(QStringLiteral(" -> \"1\"")).size(), 3) << journal.join(u'\n').toStdString();
        EXPECT_TRUE(balanceIn(secondFolder));
        mainWindow_.CLOSEPROJEKT();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(mainWindow_.ISOPENPROJEKT(second));
        EXPECT_EQ(messages->boxes().size(), 1); // no box but the refusal
    }
}

// A project renamed on its information page ("S&peichern", Ja, and Nein to
// closing it now) gives its old name up at once: its window shows the new
// name, and the CAD side reaches it under the new key. A new project of the
// old name then opens in a window of its own, the other one's stays as it
// is, and the module's requests and balance go to the project it asked for
// by its key or as the active document, never to the other one.
TEST_F(AutomationPlayTest, ANameFreedByARenameOpensItsOwnProjectForTheModule) {
    ASSERT_TRUE(tables::CHKPROJEKTDB());
    installProjectWindowMaker();
    mainWindow_.show();
    addProject(QStringLiteral("Nord Feld"), QStringLiteral("Nord Feld"));
    mainWindow_.DATEIPROJEKTBEARBEITEN(QStringLiteral("Nord Feld"));
    QPointer<WDTAPM> renamed =
        qobject_cast<WDTAPM*>(mainWindow_.OPENPROJECTS()->Item(QStringLiteral("NORD_FELD")));
    ASSERT_NE(renamed, nullptr);
    QLineEdit* name = renamed->InfoPage()->NameEdit();
    name->setText(QStringLiteral("Nordfeld West"));
    // setText does not emit textEdited, so the signal is emitted by hand, as a user's typing
    // would.
    emit name->textEdited(name->text());
    messages->clear();
    // Answers are given to the boxes in the order they ask: Yes to saving, then No to closing now.
    messages->queueAnswer(QMessageBox::Yes);
    messages->queueAnswer(QMessageBox::No);
    renamed->InfoPage()->PB_CHANGE();
    ASSERT_EQ(messages->boxes().size(), 2);
    ASSERT_FALSE(renamed.isNull());
    EXPECT_EQ(renamed->windowTitle(), QStringLiteral("Nordfeld West"));
    EXPECT_EQ(mainWindow_.OPENPROJECTS()->Item(QStringLiteral("NORDFELD_WEST")), renamed.data());
    EXPECT_EQ(mainWindow_.OPENPROJECTS()->Item(QStringLiteral("NORD_FELD")), nullptr);
    // The active project's name as the main window holds it, with the blank replaced by "_".
    EXPECT_EQ(mainWindow_.AKTIVESPROJEKT(), QStringLiteral("Nordfeld_West"));

    // The wizard's record, with folders beside the renamed project's.
    addProject(QStringLiteral("Nord Feld"), QStringLiteral("Nord Feld 2"));
    // No new box appears, so the count stays at the 2 boxes from the rename.
    mainWindow_.DATEIPROJEKTBEARBEITEN(QStringLiteral("Nord Feld"));
    EXPECT_EQ(messages->boxes().size(), 2);
    QPointer<WDTAPM> opened =
        qobject_cast<WDTAPM*>(mainWindow_.OPENPROJECTS()->Item(QStringLiteral("NORD_FELD")));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, renamed);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Nord Feld"));
    EXPECT_EQ(mainWindow_.MdiArea()->activeSubWindow(), gui::mdiFrameOf(opened));
    EXPECT_TRUE(mainWindow_.ISOPENPROJEKT(QStringLiteral("Nord Feld")));
    EXPECT_TRUE(mainWindow_.ISOPENPROJEKT(QStringLiteral("Nordfeld West")));

    // Asks for the active project's key, requests that key's S_PFAD, then writes a balance into
    // the named table through the active document. That makes seven answers.
    const auto module = [this](const QString& table) {
        return play(QStringLiteral("call GETSYSTEMINFO AKTIVES-PROJEKT -> KEY\n"
                                   "request $KEY SYSTEM S_PFAD\n"
                                   "get APPLICATIONWINDOW.ACTIVEDOCUMENT -> PROJEKT\n"
                                   "get $PROJEKT.TESTSTRING\n"
                                   "call $PROJEKT.CREATEDB %1 2 FL\n"
                                   "call $PROJEKT.WRITEDB 01000 Wohnen 12.5 A1\n"
                                   "call $PROJEKT.CLOSEDB\n")
                        .arg(table));
    };
    const auto answers = [](const QStringList& journal) {
        QStringList texts;
        for (const QString& line : journal) {
            // Takes the text after the last " -> ". For example, "call GETSYSTEMINFO
            // AKTIVES-PROJEKT -> KEY -> \"NORD_FELD\"" gives "\"NORD_FELD\"".
            texts << line.section(QStringLiteral(" -> "), -1);
        }
        return texts;
    };
    const QString newFolder = path(QStringLiteral("Nord Feld 2/S_PFAD/"));
    const QString renamedFolder = path(QStringLiteral("Nord Feld/S_PFAD/"));
    // The newly opened project is active, so its key and folder answer, and its folder gets the
    // table.
    EXPECT_EQ(answers(module(QStringLiteral("NEU1"))),
              (QStringList{"\"NORD_FELD\"", "\"" + newFolder + "\"", "<Objekt>",
                           "\"Ich bin das Projekt Nord Feld\"", "\"1\"", "\"1\"", "\"1\""}));
    EXPECT_TRUE(QFile::exists(newFolder + QStringLiteral("FL_NEU1.DBF")));
    EXPECT_FALSE(QFile::exists(renamedFolder + QStringLiteral("FL_NEU1.DBF")));

    // Chosen by its new name, the renamed project's window comes forward and
    // the module reaches that project.
    mainWindow_.DATEIPROJEKTBEARBEITEN(QStringLiteral("Nordfeld West"));
    EXPECT_EQ(mainWindow_.MdiArea()->activeSubWindow(), gui::mdiFrameOf(renamed));
    EXPECT_EQ(answers(module(QStringLiteral("NEU2"))),
              (QStringList{"\"NORDFELD_WEST\"", "\"" + renamedFolder + "\"", "<Objekt>",
                           "\"Ich bin das Projekt Nordfeld West\"", "\"1\"", "\"1\"", "\"1\""}));
    EXPECT_TRUE(QFile::exists(renamedFolder + QStringLiteral("FL_NEU2.DBF")));
    EXPECT_FALSE(QFile::exists(newFolder + QStringLiteral("FL_NEU2.DBF")));
    // Still two project windows: bringing the renamed one forward opened no new window.
    EXPECT_EQ(mainWindow_.findChildren<WDTAPM*>().size(), 2);
    EXPECT_EQ(messages->boxes().size(), 2);

    // CLOSEPROJEKT closes only the active project, which is the renamed one. The other one is then
    // closed through its own window.
    mainWindow_.CLOSEPROJEKT();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(renamed.isNull());
    ASSERT_FALSE(opened.isNull());
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
}

} // namespace
} // namespace tessarin::projects
