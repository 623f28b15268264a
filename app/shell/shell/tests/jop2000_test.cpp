// The application object's properties and its automation members, in this
// process: the scripted message service answers the boxes, the tables are
// real files in a temporary program folder.
#include "fake_main_window.h"
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"
#include "harrowin/db_general_db_server.h"
#include "ipc/automation_server.h"
#include "shell/jop2000.h"
#include "shell/version_text.h"
#include "support/private_registry.h"
#include "win/quit_request.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::shell::GETVER;
using tessarin::shell::GETVERSION;
using tessarin::shell::JOP2000;

namespace {

// The product family's outside automation server as far as QUIT reaches it.
class OutsideServerRecorder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void QUIT() { ++quits; }
    int quits = 0;
};

// Each test gets a fresh temporary program folder "VUV" with a sibling "SYS", the environment and
// global pointing at it, and a scripted message service; TearDown undoes these in reverse order.
class ApplicationObject : public ::testing::Test {
protected:
    void SetUp() override {
        // Only VUV and SYS are made; the other sibling folders that GETSYSTEMINFO names are never
        // created.
        ASSERT_TRUE(QDir(temp_.path()).mkpath("VUV"));
        ASSERT_TRUE(QDir(temp_.path()).mkpath("SYS"));
        // The trailing slash matters: GETSYSTEMINFO("VUV-PFAD") is expected to answer
        // programFolder_ exactly, slash included.
        programFolder_ = temp_.filePath("VUV") + "/";
        // QFile::encodeName gives the local 8-bit form that an environment variable needs.
        qputenv("TESSARIN_HOME", QFile::encodeName(programFolder_));
        tessarin::fennick::SetGlobal("CDBKPATH", programFolder_);
        // Ownership of the service passes to MessageService; messages_ keeps a raw pointer only
        // for reading the boxes while the service is installed.
        auto scripted = std::make_unique<tessarin::gui::ScriptedMessageService>();
        messages_ = scripted.get();
        tessarin::gui::MessageService::install(std::move(scripted));
    }
    void TearDown() override {
        // Installing nothing replaces this test's scripted service, so the next SetUp starts with
        // an empty list of boxes.
        tessarin::gui::MessageService::install(nullptr);
        tessarin::fennick::AxitGlobal();
        qunsetenv("TESSARIN_HOME");
    }

    // Creates a two-column DBF table (key up to 20 characters, CODE_NR up to 8) and appends one
    // record per row, with row[0] as the key and row[1] as the code. Because ASSERT_TRUE in a void
    // helper returns only from the helper, a failed create leaves the test running.
    void makeCodeTable(const QString& name, const QString& keyField, const QList<QVariantList>& rows) {
        const QString path = programFolder_ + name;
        const FieldList fields{{keyField, "C", 20, 0}, {"CODE_NR", "C", 8, 0}};
        ASSERT_TRUE(dbGeneralDBServer::CreateTable(path, fields, "DBFNTX"));
        dbGeneralDBServer table(path, false, false, "DBFNTX");
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(table.Append());
            EXPECT_TRUE(table.FieldPut(1, row[0]));
            EXPECT_TRUE(table.FieldPut(2, row[1]));
        }
        // Closing writes the table before the application opens it through OPENARCINFODB or a
        // lookup.
        table.Close();
    }

    // Declared first, so it is destroyed last; the quit test writes a CLSID entry into its store.
    tessarin::testing::PrivateRegistry registry_;
    QTemporaryDir temp_;
    QString programFolder_;
    tessarin::gui::ScriptedMessageService* messages_ = nullptr;
    // The full name never has to exist on disk: FULLNAMEDIRECTORY and WORKINGDIRECTORY are
    // expected to be the part up to its last slash, "/opt/plan/VUV/".
    JOP2000 application_{{{}, "/opt/plan/VUV/tessarin", "{00000000-0000-0000-0000-000000000000}"}};
};

} // namespace

TEST_F(ApplicationObject, PropertiesAnswerAsAClientExpects) {
    EXPECT_EQ(JOP2000::application(), &application_);
    EXPECT_EQ(application_.APPLICATION(), &application_);
    // PARENT is read through Qt's property system, the way an automation client reaches it.
    EXPECT_EQ(application_.property("PARENT").value<QObject*>(), &application_);
    EXPECT_EQ(application_.NAME(), "Tessarin2000-ActiveXServer");
    EXPECT_EQ(application_.DEFAULTVALUEDEFINITION(), "NAME");
    EXPECT_EQ(application_.FULLNAME(), "/opt/plan/VUV/tessarin");
    EXPECT_EQ(application_.FULLNAMEDIRECTORY(), "/opt/plan/VUV/");
    EXPECT_EQ(application_.WORKINGDIRECTORY(), "/opt/plan/VUV/");
    EXPECT_EQ(application_.APPLICATIONWINDOW(), nullptr);
    EXPECT_FALSE(application_.REGISTRATIONEXIT());
    application_.setLFLBILOPEN(true);
    EXPECT_TRUE(application_.LFLBILOPEN());
}

TEST_F(ApplicationObject, DefaultFilePathTakesOnlyTextAndEndsWithASeparator) {
    EXPECT_EQ(application_.DEFAULTFILEPATH().toString(), "/opt/plan/VUV/");
    const struct {
        QVariant written;
        const char* reads;
    } cases[] = {
        {QString("/home/plan/projekte  "), "/home/plan/projekte/"},
        {QString("/home/plan/"), "/home/plan/"},
        {42, "/home/plan/"}, // not a text: the old value stays
        {QString(""), "/"},
    };
    // The cases run in order and depend on each other: 42 is not text, so it must leave the
    // "/home/plan/" written by the case before it, and an empty text reads as a lone "/".
    for (const auto& c : cases) {
        application_.setDEFAULTFILEPATH(c.written);
        EXPECT_EQ(application_.DEFAULTFILEPATH().toString(), c.reads) << c.written.toString().toStdString();
    }
}

TEST_F(ApplicationObject, VisibleIsFalseWithoutAMainWindowAndFollowsTheWindowOnceThere) {
    // Set before any main window exists, so VISIBLE must still read false.
    application_.setVISIBLE(true);
    EXPECT_FALSE(application_.VISIBLE());

    QMainWindow window;
    application_.setMainWindow(&window);
    window.show();
    application_.mainWindowShown();
    EXPECT_TRUE(application_.VISIBLE()); // shown by the start-up, not by a client
    application_.setVISIBLE(false);
    EXPECT_FALSE(application_.VISIBLE());
    EXPECT_FALSE(window.isVisible());
    application_.setVISIBLE(true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(application_.VISIBLE());
}

TEST_F(ApplicationObject, SystemInfoAnswersTheFoldersBySiblingRuleAndTheActiveProjectKey) {
    // The sibling folders are expected under the temporary folder's absolute path, e.g.
    // "<temp>/GFK/". Keys are trimmed and matched without case, as " vuv-pfad " and "gfk-pfad"
    // show.
    const QString parent = QDir(temp_.path()).absolutePath() + "/";
    const struct {
        const char* key;
        QString answer;
    } cases[] = {
        {" vuv-pfad ", programFolder_},
        {"SYS-PFAD", parent + "SYS/"},
        {"gfk-pfad", parent + "GFK/"},
        {"USR-PFAD", parent + "USR/"},
        {"PRG-PFAD", parent + "PRG/"},
        {"DGM-PFAD", parent + "DGM/"},
        {"LAUFWERK", ""},
        {"AKTIVES-PROJEKT", ""},
        {"HLP-PFAD", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(application_.GETSYSTEMINFO(c.key), c.answer) << c.key;

    tessarin::base::testing::FakeMainWindow window;
    window.activeProject = QStringLiteral("Bebauungsplan Nord");
    application_.setMainWindow(&window);
    // The project key is uppercased with blanks turned into underscores; umlauts and "ß" are
    // spelled out, so "Grünzug Süß" becomes "GRUENZUG_SUESS".
    EXPECT_EQ(application_.GETSYSTEMINFO("AKTIVES-PROJEKT"), "BEBAUUNGSPLAN_NORD");
    window.activeProject = QStringLiteral("Grünzug Süß");
    EXPECT_EQ(application_.GETSYSTEMINFO("AKTIVES-PROJEKT"), "GRUENZUG_SUESS");
}

TEST_F(ApplicationObject, ShowMessageShowsTheBoxOfItsTypeAboveOtherWindows) {
    // The type is matched trimmed and without case, and "|" in the text becomes CR LF. An unknown
    // type ("Hinweis") or no type at all gives a "Programmfehler" box that names the type in upper
    // case.
    application_.SHOWMESSAGE("info", "Fläche berechnet|12 ha");
    application_.SHOWMESSAGE("Warning", "Layer fehlt");
    application_.SHOWMESSAGE(" ERROR ", "Abbruch");
    application_.SHOWMESSAGE("Hinweis", "egal");
    application_.SHOWMESSAGE();
    const auto& boxes = messages_->boxes();
    ASSERT_EQ(boxes.size(), 5);
    EXPECT_EQ(boxes[0].kind, tessarin::gui::BoxKind::Information);
    EXPECT_EQ(boxes[0].caption, "Kardune Tessarin");
    EXPECT_EQ(boxes[0].text, "Fläche berechnet\r\n12 ha");
    EXPECT_EQ(boxes[1].kind, tessarin::gui::BoxKind::Warning);
    EXPECT_EQ(boxes[2].kind, tessarin::gui::BoxKind::Error);
    EXPECT_EQ(boxes[3].caption, "Programmfehler");
    EXPECT_EQ(boxes[3].text, "Messagebox vom Typ HINWEIS nicht verfügbar!");
    EXPECT_EQ(boxes[4].text, "Messagebox vom Typ  nicht verfügbar!");
    for (const auto& box : boxes)
        EXPECT_TRUE(box.topmost);
}

TEST_F(ApplicationObject, CopyPutsTheLinesOnTheClipboard) {
    // COPY answers 1 in both cases. "a|b" becomes "a\r\nb", and no argument empties the clipboard.
    EXPECT_EQ(application_.COPY("a|b"), 1);
    EXPECT_EQ(QApplication::clipboard()->text(), "a\r\nb");
    EXPECT_EQ(application_.COPY(), 1);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

TEST_F(ApplicationObject, CodeTablesOpenOnceLookUpWholeCodesAndClose) {
    makeCodeTable("NutzZuOr.DBF", "NUTZUNG", {{"Wohnen", "01100   "}, {"WOHNENMISCH", "01200"}});
    // "1" only when this call opened the table; a second open answers "0", and so does a second
    // close.
    EXPECT_EQ(application_.OPENARCINFODB(), "1");
    EXPECT_EQ(application_.OPENARCINFODB(), "0");
    // The key is matched trimmed and without case, and the stored code "01100   " comes back
    // without its trailing blanks.
    EXPECT_EQ(application_.CODEARCINFOTOJOP(" wohnen "), "01100");
    EXPECT_EQ(application_.CODEARCINFOTOJOP("WOHNENMISCH"), "01200");
    EXPECT_EQ(application_.CODEARCINFOTOJOP("WOHN"), ""); // only the whole code counts
    EXPECT_EQ(application_.CODEARCINFOTOJOP("Gewerbe"), "");
    EXPECT_EQ(application_.CLOSEARCINFODB(), "1");
    EXPECT_EQ(application_.CLOSEARCINFODB(), "0");
    // A lookup opens the table and leaves it open.
    EXPECT_EQ(application_.CODEARCINFOTOJOP("wohnen"), "01100");
    EXPECT_EQ(application_.OPENARCINFODB(), "0");
}

// Both code tables find a code with "ß", "µ" or umlauts by the key their
// UPPER() index made of it, however the client cases it; "Straße" and
// "Strasse" are two codes, and "µ" is no Greek capital.
TEST_F(ApplicationObject, CodesWithSharpSMicroOrUmlautsAreFoundByTheTablesUpperCase) {
    // The same rows go into both code tables, so each case below is checked against both lookups.
    const QList<QVariantList> rows{
        {"Straße", "01300"}, {"Strasse", "01310"}, {"µ-Gewerbe", "01400"}, {"Grünfläche", "01500"}};
    makeCodeTable("NutzZuOr.DBF", "NUTZUNG", rows);
    makeCodeTable("stadtbau.DBF", "SB_CODE", rows);
    const struct {
        const char* code;
        const char* designation;
    } cases[] = {
        {"straße", "01300"},     {"STRAßE ", "01300"},    {"STRASSE", "01310"},
        {"strasse", "01310"},    {"µ-gewerbe", "01400"},  {"µ-GEWERBE", "01400"},
        {"Grünfläche", "01500"}, {"GRÜNFLÄCHE", "01500"}, {"Μ-GEWERBE", ""}, // a Greek capital
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(application_.CODEARCINFOTOJOP(code), QString::fromUtf8(c.designation));
        EXPECT_EQ(application_.CODESTADTBAUTOJOP(code), QString::fromUtf8(c.designation));
    }
}

TEST_F(ApplicationObject, AMissingCodeTableIsNotReportedAsOpened) {
    // No stadtbau.DBF was made in this test, so opening fails and answers "0", and the lookup is
    // empty.
    EXPECT_EQ(application_.OPENSTADTBAUDB(), "0");
    EXPECT_EQ(application_.CODESTADTBAUTOJOP("1.1"), "");
    EXPECT_EQ(application_.CLOSESTADTBAUDB(), "0");
}

TEST_F(ApplicationObject, VersionTextIsTheFirstFiftyBytesWithoutBlanks) {
    const QString sys = QDir(temp_.path()).filePath("SYS") + "/";
    const struct {
        QByteArray content;
        const char* text;
    } cases[] = {
        {"  5.1  ", "5.1"},
        {QByteArray(45, 'x') + "  " + QByteArray(33, 'y'),
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx  yyy"},
        {"5.2\r\n", "5.2\r\n"},
    };
    for (const auto& c : cases) {
        QFile file(sys + "VERSION.DAT");
        // Truncate, so a shorter content leaves none of the previous case's bytes behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        EXPECT_EQ(GETVERSION(), QString::fromLatin1(c.text));
        EXPECT_EQ(GETVER(), GETVERSION());
    }
    QFile::remove(sys + "VERSION.DAT");
    EXPECT_EQ(GETVERSION(), "");
}

// QUIT first asks a running outside server to quit, so that the product
// family's programs end together, then asks this program's run to end.
TEST_F(ApplicationObject, QuitEndsARunningOutsideServerAndThenTheRun) {
    OutsideServerRecorder recorder;
    tessarin::ipc::AutomationServer outside(&recorder, QStringLiteral("VKFSServ"));
    // A fresh upper-case braced GUID keeps this registration from meeting one left by another run.
    const QString clsid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    tessarin::win::RegistryStore store = registry_.store();
    // The class name's CLSID entry goes into the test's private registry, where QUIT looks for the
    // outside server.
    store.setValue(tessarin::win::RootClassesRoot, QStringLiteral("VKFSServ.Application\\CLSID"), QString(),
                   tessarin::win::RegistryValue::string(clsid));
    ASSERT_TRUE(outside.registerClass(clsid));

    EXPECT_EQ(application_.QUIT(), &application_);
    EXPECT_EQ(recorder.quits, 1);
    EXPECT_TRUE(tessarin::win::QuitRequest::requested());
    // The quit request is process-wide, so it is cleared here to keep it from reaching later
    // tests.
    tessarin::win::QuitRequest::forget();
}

#include "jop2000_test.moc"
