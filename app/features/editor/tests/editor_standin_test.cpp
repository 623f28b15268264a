// The editor against the programs it talks to: the stand-in CAD program
// (its journal) and a recording outside automation server.
#include "base/standard_shell_window.h"
#include "base/table_driver.h"
#include "cad_fixture.h"
#include "editor/wdta_festsetz.h"
#include "editor_fixture.h"
#include "fennick/wdlg_eingabe.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "private_session_bus.h"
#include "support/test_process.h"
#include "testing/widget_assertions.h"
#include "win/registry_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

using tessarin::harrowin::MyServer;

namespace tessarin::editor {

using namespace tessarin::editor::testing;
using tessarin::cadlink::test::CadFixture;

namespace {

// Registered during static initialisation, so the private session bus is set up before any test in
// this program runs. gtest owns the environment object from then on.
const ::testing::Environment* const bus =
    ::testing::AddGlobalTestEnvironment(new tessarin::cadlink::test::PrivateSessionBus);

// Adds an outside automation server to the editor fixture. The test writes the server's
// registration, reads the calls it recorded, and asks it to quit at tear-down.
class EditorStandInTest : public EditorTest {
protected:
    // "VKFSServ.Application" registered as the recorder under a class id of
    // this test's own.
    void registerOutsideServer() {
        // Each test gets a fresh upper-case class id, so registrations do not collide. A non-empty
        // clsid is also how TearDown knows a server was registered.
        clsid = QUuid::createUuid().toString().toUpper();
        tessarin::win::RegistryStore store;
        const auto text = [](const QString& value) {
            return tessarin::win::RegistryValue::string(value);
        };
        // Two default values: the ProgID points to the class id, and the class id's LocalServer32
        // holds the recorder's command line. That line carries the class id, the log file it
        // writes to, and /Automation.
        store.setValue(tessarin::win::RootClassesRoot, QStringLiteral("VKFSServ.Application\\CLSID"),
                       QString(), text(clsid));
        store.setValue(tessarin::win::RootClassesRoot,
                       QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\LocalServer32"), QString(),
                       text(QStringLiteral("\"%1\" %2 \"%3\" /Automation")
                                .arg(tessarin::testing::binPath(QStringLiteral("vkfs_recorder")), clsid,
                                     path(QStringLiteral("vkfs.txt")))));
    }
    // Reads one call per non-empty line. A missing log gives an empty list, as happens when the
    // server was never started.
    QStringList outsideCalls() const {
        QFile file(path(QStringLiteral("vkfs.txt")));
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    // Runs only if a server was registered. It asks the running recorder, if there is one, to quit
    // before the editor fixture tears down.
    void TearDown() override {
        if (!clsid.isEmpty()) {
            const tessarin::ipc::RegistryClassesRoot classesRoot;
            tessarin::ipc::AutomationClient client(classesRoot);
            const auto recorder = client.GetActiveObject(QStringLiteral("VKFSServ.Application"));
            if (!recorder.isNull()) {
                recorder.invoke(QStringLiteral("QUIT"));
            }
        }
        EditorTest::TearDown();
    }
    QString clsid;
};

TEST_F(EditorStandInTest, DrawingSendsTheCommandOfTheTopology) {
    CadFixture cad(QStringLiteral("15"));
    // The catalogue's tables stay in this test's program folder.
    tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), dir.path() + QStringLiteral("/"));
    makeCatalogue({{"01000", "Art der baulichen Nutzung", 0},
                   {"01100", "Wohnbauflächen", 0},
                   {"01101", "Reines Wohngebiet", 1},
                   {"02001", "Straßenbegrenzungslinie", 2},
                   {"12345", "Einzelbaum", 3}});
    cad.attach();
    open();
    // Each code is paired with the command its draw button must send. The rows with last numbers
    // 1, 2 and 3 give vk-fläche, vk-markierung and vk-punkt, each followed by the code.
    const QList<std::pair<const char*, const char*>> cases{
        {"01101", "vk-fläche 01101 "}, {"02001", "vk-markierung 02001 "}, {"12345", "vk-punkt 12345 "}};
    for (const auto& [code, command] : cases) {
        editor->selectCode(QString::fromLatin1(code));
        ASSERT_TRUE(editor->drawButton()->isEnabled()) << code;
        editor->PBDRAW();
    }
    // The count is asserted before indexing, so a missing command fails the test instead of
    // indexing past the list.
    const QStringList commands = cad.commandsRun(3);
    ASSERT_EQ(commands.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(commands.at(i).contains(QString::fromUtf8(cases.at(i).second)))
            << commands.at(i).toStdString();
    }
    // Headings draw nothing, also by a double click.
    editor->selectCode(QStringLiteral("01100"));
    EXPECT_FALSE(editor->drawButton()->isEnabled());
    editor->PBDRAW();
    // A double click on the chapter 01000 must not draw either. The command count stays at three,
    // and the CAD program raised no boxes.
    emit editor->Tree()->doubleClicked(editor->TreeItems()->indexOf(QStringLiteral("01000")));
    EXPECT_EQ(cad.commandsRun(3).size(), 3);
    EXPECT_TRUE(cad.boxes().boxes().isEmpty());
}

// The line types on offer are the CAD program's: those of its own support
// folder's file for metric drawings, after "continuous".
TEST_F(EditorStandInTest, OffersTheLineTypesOfTheCadProgram) {
    CadFixture cad(QStringLiteral("15"));
    tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), dir.path() + QStringLiteral("/"));
    makeSmallCatalogue();
    cad.attach();
    open();
    EXPECT_TRUE(cad.boxes().boxes().isEmpty());
    // The editor's own "continuous" comes first, then the CAD program's names in exactly this
    // order.
    EXPECT_EQ(editor->LINETYPES(), (QStringList{"continuous", "BORDER", "CENTER", "DASHDOT", "DASHED",
                                                "DIVIDE", "DOT", "HIDDEN", "PHANTOM"}));
}

TEST_F(EditorStandInTest, TheOutsideServerHearsOfSavesAndDeletes) {
    makeSmallCatalogue();
    registerOutsideServer();
    open();
    editor->selectCode(QStringLiteral("01101"));
    // Writes a page-only field straight into the record, so the first save changes no name.
    EXPECT_TRUE(editor->SERVER()->FieldPut("RECHT", QStringLiteral("§ 9 BauGB")));
    editor->PBSAVE();
    type(editor->nameEdit(), QStringLiteral("WR"));
    editor->PBSAVE();
    // Confirms the delete question that PBLOESCHEN raises.
    messages->queueAnswer(QMessageBox::Yes);
    editor->PBLOESCHEN();
    // After two saves and a delete, the outside server logs one NOTIFY 10 and then two
    // REFRESHOBJLIST. The DDE server gets NOTIFY 10 for each save and UPDATESERVER for the
    // renaming save and for the delete.
    EXPECT_EQ(outsideCalls(), (QStringList{"NOTIFY 10", "REFRESHOBJLIST", "REFRESHOBJLIST"}));
    EXPECT_EQ(dde.calls, (QStringList{"NOTIFY 10", "NOTIFY 10", "UPDATESERVER", "UPDATESERVER"}));
}

TEST_F(EditorStandInTest, WithoutTheOutsideServerASaveIsCompleteAndSilent) {
    makeSmallCatalogue();
    open();
    editor->selectCode(QStringLiteral("01101"));
    type(editor->nameEdit(), QStringLiteral("WR"));
    editor->PBSAVE();
    // No outside server is registered, so its absence must neither raise a box nor stop the tree
    // item from taking the new name.
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(editor->TreeItems()->indexOf(QStringLiteral("01101")).data().toString(),
              QStringLiteral("01101 WR"));
}

// Opens the catalogue list from a shell window while the working folder is elsewhere. The list
// must still use the fixture's table.
class CatalogueListTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The program was started from another folder: the catalogue is
        // still the program folder's.
        previousFolder = QDir::currentPath();
        // Switched before the table and shell are made. Anything written afterwards to the working
        // folder would show up in elsewhere, which must stay empty.
        QDir::setCurrent(elsewhere.path());
        // The first OBJ_ID holds a backslash and a double quote, which is what the quoting test
        // needs. The second OBJ_ID is empty.
        makeTable(QStringLiteral("VKRX.DBF"),
                  {{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 40, 0}, {"OBJ_ID", "C", 20, 0}},
                  {{"01101", "Reines Wohngebiet", "A\\B\"1"}, {"01102", "Allgemeines Wohngebiet", ""}});
        shell = std::make_unique<WithCatalogueService<base::STANDARDSHELLWINDOW>>();
        // The shell's service is the fixture's dde, so its calls land in dde.calls.
        shell->service = &dde;
    }
    void TearDown() override {
        // Tear-down runs in reverse order: the shell is destroyed, the working folder is restored,
        // then the base fixture tears down.
        shell.reset();
        QDir::setCurrent(previousFolder);
        EditorTest::TearDown();
    }
    QString previousFolder;
    QTemporaryDir elsewhere;
    std::unique_ptr<WithCatalogueService<base::STANDARDSHELLWINDOW>> shell;
};

TEST_F(CatalogueListTest, ShowingElementsQuotesTheObjectId) {
    // Opened before the CAD fixture makes a program folder of its own.
    auto* list = new WDTAFESTSETZ(shell.get());
    CadFixture cad(QStringLiteral("15"));
    cad.attach();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Kardune Tessarin - Objekte vewalten"));
    // Shows record 1, skips to record 2, and shows again. This sends two OBJZEIG commands, each
    // with the id in quotes.
    list->DDEOBJZEIG();
    list->SKIPNEXT();
    list->DDEOBJZEIG();
    const QStringList commands = cad.commandsRun(2);
    ASSERT_EQ(commands.size(), 2);
    // The journal writes each command line quoted in its turn.
    const auto journalLine = [](QString command) {
        // Backslashes are doubled before quotes are escaped. Otherwise the backslashes added for
        // the quotes would be doubled too.
        command.replace(QStringLiteral("\\"), QStringLiteral("\\\\"))
            .replace(QStringLiteral("\""), QStringLiteral("\\\""));
        return QStringLiteral("COMMAND \"") + command + QLatin1Char('"');
    };
    // Traced: the id A\B"1 is written as A\\B\"1 in the command, and the journal escapes that
    // command line once more.
    EXPECT_EQ(commands.at(0), journalLine(QStringLiteral("(C:OBJZEIG \"A\\\\B\\\"1\") ")));
    // An empty id still gives a quoted empty string.
    EXPECT_EQ(commands.at(1), journalLine(QStringLiteral("(C:OBJZEIG \"\") ")));
    delete list;
}

TEST_F(CatalogueListTest, ListAndFormShowTheirControlsWhole) {
    auto* list = new WDTAFESTSETZ(shell.get());
    // The table is opened on construction. Two records shows it is VKRX.DBF from the fixture's
    // folder.
    ASSERT_TRUE(list->Server() != nullptr && list->Server()->Used());
    EXPECT_EQ(list->Server()->RecCount(), 2);
    // Nothing may be written to the working folder, hidden entries included.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    list->VIEWTABLE();
    list->resize(760, 460);
    list->show();
    // Lets the pending layout and show events run before the controls are measured.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(*list));
    tessarin::testing::saveScreenshot(*list, QStringLiteral("festsetzungen_liste"));
    // The same window in its form view is checked and captured separately.
    list->VIEWFORM();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(*list));
    tessarin::testing::saveScreenshot(*list, QStringLiteral("festsetzungen_formular"));
    delete list;
}

TEST_F(CatalogueListTest, UnsavedEditsAfterARefusedLockAreNotDroppedSilently) {
    auto* list = new WDTAFESTSETZ(shell.get());
    auto* name = list->DataWindow()->findChild<QLineEdit*>(QStringLiteral("TYPUS"));
    ASSERT_NE(name, nullptr);
    // A second handle on the same table, locking record 1 as another workstation would.
    MyServer other(path(QStringLiteral("VKRX.DBF")), true, false,
                   tessarin::base::driverForTable(path(QStringLiteral("VKRX.DBF"))));
    ASSERT_TRUE(other.RLock(1));
    type(name, QStringLiteral("Geändert"));

    // Asked whether to close anyway: no keeps the window and the edits.
    messages->queueAnswer(QMessageBox::Ok);
    messages->queueAnswer(QMessageBox::No);
    EXPECT_FALSE(list->close());
    EXPECT_EQ(boxesWith("Änderungen speichern").size(), 1);
    EXPECT_EQ(name->text(), QStringLiteral("Geändert"));
    // Nothing was saved, so the DDE server heard nothing.
    EXPECT_TRUE(dde.calls.isEmpty());

    // Once the lock is free the edits are saved and the DDE server told.
    other.Unlock();
    EXPECT_TRUE(list->close());
    // With the lock gone the close saves the record and sends exactly one UPDATESERVER.
    EXPECT_EQ(dde.calls, QStringList{"UPDATESERVER"});
    other.Refresh();
    // The other handle reads the edited name from the file.
    EXPECT_EQ(other.FieldGetTrim("TYPUS").toString(), QStringLiteral("Geändert"));
    other.Close();
    delete list;
}

} // namespace

} // namespace tessarin::editor
