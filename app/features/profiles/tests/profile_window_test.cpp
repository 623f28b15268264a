// The object profile window on real tables in a program folder of its own:
// what it shows, making a profile current (with the real VKRX service and a
// recording stand-in for the outside catalogue server on the bus), copying,
// renaming, deleting, exporting and importing.
#include "base/catalogue_service.h"
#include "catalogue/db_festsetz.h"
#include "catalogue/db_lin_typ.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/db_obj_verw.h"
#include "catalogue/get_current_profile.h"
#include "dde/vkrx_dde_server.h"
#include "editor/styles/wexplfstop.h"
#include "gui/command_dispatch.h"
#include "ipc/automation_server.h"
#include "profiles/outside_catalogue_server.h"
#include "profiles/wdta_objekt_profil.h"
#include "profiles_fixture.h"
#include "support/other_workstation.h"
#include "support/table_letters.h"
#include "support/test_data.h"
#include "support/test_files.h"
#include "testing/widget_assertions.h"
#include "win/date_format.h"
#include "win/local_time.h"
#include "win/registry_store.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QPushButton>
#include <QUuid>

using tessarin::harrowin::dbGeneralDBServer;
using namespace tessarin;
using namespace tessarin::profiles;
using namespace tessarin::profiles::testing;

namespace {

// Stands in for the outside catalogue server: records what it was told.
class OutsideServerRecorder : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void OPENSERVER(const QString& table) { opened << table; }
    QStringList opened;
};

// The main window as the profile window sees it: the owner of the DDE service.
class MainWindowStandIn : public QWidget, public tessarin::base::CatalogueServiceOwner {
public:
    tessarin::base::CatalogueService* catalogueService() const override { return service; }
    tessarin::base::CatalogueService* service = nullptr;
};

class ProfileWindowTest : public ProfilesTest {
protected:
    void SetUp() override {
        ProfilesTest::SetUp();
        makeThreeProfiles();
    }
    void TearDown() override {
        delete window_.data();
        ProfilesTest::TearDown();
    }

    WDTAOBJEKTPROFIL& open() {
        delete window_.data();
        window_ = new WDTAOBJEKTPROFIL(&owner_);
        return *window_;
    }
    QStringList listed() const {
        QStringList names;
        auto* list = window_->findChild<QListView*>(QStringLiteral("LSTPROFILE"));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            names << list->model()->index(row, 0).data().toString();
        }
        return names;
    }
    QString label(const char* name) const {
        return window_->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    bool enabled(const char* button) const {
        return window_->findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
    }
    QByteArray bytesOf(const QString& file) const {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QStringList programFiles(const QString& mask) const {
        return QDir(dir.path()).entryList({mask}, QDir::Files);
    }
    // The records of a table as python3-dbfread reads them.
    QString dbfread(const QString& file) const {
        int status = 0;
        const std::string out = tessarin::testing::commandOutput(
            "/usr/bin/python3 " +
                tessarin::testing::shellQuoted(TESSARIN_SOURCE_DIR "/tools/dbf/tests/read_with_dbfread.py") +
                " " + tessarin::testing::shellQuoted(file.toStdString()),
            status);
        EXPECT_EQ(status, 0);
        return QString::fromStdString(out);
    }

    MainWindowStandIn owner_;
    QPointer<WDTAOBJEKTPROFIL> window_;
};

} // namespace

// The window shows the profile GetCurrentProfile uses: the registry's, even
// when the INI file names another; the list is sorted; neither the current
// nor the standard profile can be deleted.
TEST_F(ProfileWindowTest, ShowsTheCurrentProfileOfTheWholeProgram) {
    registry::Class_HKCU().WriteString(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"),
                                       QStringLiteral("CurrentProfile"), QStringLiteral("Planung"));
    ini().WriteString(QStringLiteral("System"), QStringLiteral("ACADVersion"), QStringLiteral("15"));
    ini().WriteString(QStringLiteral("System"), QStringLiteral("Profil"), QStringLiteral("Alt"));
    WDTAOBJEKTPROFIL& window = open();
    QAbstractItemModelTester tester(window.findChild<QListView*>("LSTPROFILE")->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Objektprofile"));
    EXPECT_EQ(listed(), (QStringList{"Alt", "Planung", "Standard"}));
    EXPECT_EQ(window.currentProfileName(), QStringLiteral("Planung"));
    EXPECT_EQ(window.selectedName(), QStringLiteral("Planung"));
    EXPECT_EQ(label("FTAKTPROFIL"), QStringLiteral("Aktuelles Profil:\r\nPlanung"));
    EXPECT_EQ(label("FTINFO"), QStringLiteral("Bebauungspläne der Stadt"));
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_TRUE(gui::unwiredButtons(&window).isEmpty());

    const struct {
        const char* select;
        bool deletable;
        const char* info;
    } cases[] = {
        {"Planung", false, "Bebauungspläne der Stadt"},
        {"Standard", false, "Der vorgabemäßige Profilname"},
        {"Alt", true, "Ältere Festsetzungen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        window.selectProfile(QString::fromUtf8(c.select));
        EXPECT_EQ(enabled("PBLOESCHEN"), c.deletable);
        EXPECT_EQ(label("FTINFO"), QString::fromUtf8(c.info));
    }
}

// The window's "Aktuelles Profil" and the catalogue the editor opens follow
// one lookup: the registry's name, else the INI file's, else the profile
// named like the standard table. A stored profile deleted elsewhere, or one
// without its table, is reported by both; both then take the standard
// profile and write nothing back.
TEST_F(ProfileWindowTest, TheWindowAndTheEditorAgreeOnTheCurrentProfile) {
    const QString deleted = QStringLiteral("Ich habe das Profil Verloren nicht gefunden! Ich setze das "
                                           "Standardprofil");
    const QString tableless = QStringLiteral("Die Objektdatenbank (VKRX0002)\r\nist nicht vorhanden!\r\n"
                                             "Ich verwende die Daten des Profils 'Standard'.");
    const struct {
        const char* what;
        const char* registryName; // nullptr: none stored
        const char* iniName;      // nullptr: none stored
        const char* current;
        const char* table;
        QString notice;
    } cases[] = {
        {"the registry's", "Alt", "Planung", "Alt", "VKRX0003", {}},
        {"never chosen here: the INI file's", nullptr, "Planung", "Planung", "VKRX0002", {}},
        {"none stored: the one named like the standard table", nullptr, nullptr, "DODIRID", "VKRX0004", {}},
        {"deleted while the program was not running", "Verloren", "Verloren", "Standard", "DODIRID", deleted},
        {"its table gone", "Planung", nullptr, "Standard", "DODIRID", tableless},
    };
    makeProfiles({{1, "Standard", "DODIRID", "Der vorgabemäßige Profilname"},
                  {2, "Planung", "VKRX0002", "Bebauungspläne der Stadt"},
                  {3, "Alt", "VKRX0003", "Ältere Festsetzungen"},
                  {4, "DODIRID", "VKRX0004", "Aus einer älteren Installation"}});
    makeFullCatalogue(QStringLiteral("VKRX0004.DBF"), {{"01000", "Wohnbaufläche"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.notice == tableless) {
            ASSERT_TRUE(erase(QStringLiteral("VKRX0002.DBF")));
        }
        registry::Class_HKCU hkcu;
        hkcu.DeleteValue(QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000"), QStringLiteral("CurrentProfile"));
        ini().DeleteEntry(QStringLiteral("System"), QStringLiteral("Profil"));
        if (c.registryName) {
            tessarin::catalogue::kCurrentProfile.write(hkcu, QString::fromUtf8(c.registryName));
        }
        if (c.iniName) {
            ini().WriteString(QStringLiteral("System"), QStringLiteral("Profil"),
                              QString::fromUtf8(c.iniName));
        }
        const QStringList notices = c.notice.isEmpty() ? QStringList() : QStringList{c.notice};
        const auto shownNotices = [this] {
            QStringList texts;
            for (const auto& box : messages->boxes()) {
                EXPECT_EQ(box.caption, QStringLiteral("Objektprofil"));
                texts << box.text;
            }
            messages->clear();
            return texts;
        };
        messages->clear();

        open();
        EXPECT_EQ(shownNotices(), notices);
        EXPECT_EQ(label("FTAKTPROFIL"),
                  QStringLiteral("Aktuelles Profil:\r\n") + QString::fromUtf8(c.current));
        tessarin::catalogue::dbObjVerw editorCatalogue;
        EXPECT_EQ(shownNotices(), notices);
        EXPECT_EQ(editorCatalogue.tableName(), QString::fromUtf8(c.table));
        editorCatalogue.Close();
        EXPECT_EQ(iniProfile(), QString::fromUtf8(c.iniName ? c.iniName : ""));
        EXPECT_EQ(registryProfile(), QString::fromUtf8(c.registryName ? c.registryName : ""));
    }
}

// Making a profile current stores it in both places, reopens the catalogue
// of the VKRX service and tells the outside catalogue server when it runs;
// without that server it succeeds all the same.
TEST_F(ProfileWindowTest, MakingCurrentStoresAndTellsTheServices) {
    makeTable(QStringLiteral("LINTYP.DBF"), tessarin::catalogue::dbLinTyp::Structure(), {},
              QStringLiteral("DBFNTX"));
    tessarin::editor::installDesignationExplorerMaker();
    auto* ddeServer = new dde::VKRX_DDESERVER(
        QStringLiteral("VKRX-Profile-") + QUuid::createUuid().toString(QUuid::Id128), &owner_);
    owner_.service = ddeServer;
    ASSERT_EQ(ddeServer->catalogue()->FileSpec().completeBaseName(), QStringLiteral("DODIRID"));

    OutsideServerRecorder recorder;
    ipc::AutomationServer outside(&recorder, QStringLiteral("VKFSServ"));
    const QString clsid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    win::RegistryStore store = registry.store();
    store.setValue(win::RootClassesRoot, OutsideServerProgId + QStringLiteral("\\CLSID"), QString(),
                   win::RegistryValue::string(clsid));
    store.setValue(win::RootClassesRoot,
                   QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\LocalServer32"), QString(),
                   win::RegistryValue::string(QStringLiteral("/nicht/da")));

    WDTAOBJEKTPROFIL& window = open();
    // Not running: the profile becomes current without a word.
    window.selectProfile(QStringLiteral("Alt"));
    window.PBAKTUELL();
    EXPECT_EQ(iniProfile(), QStringLiteral("Alt"));
    EXPECT_EQ(registryProfile(), QStringLiteral("Alt"));
    EXPECT_EQ(window.currentProfileName(), QStringLiteral("Alt"));
    EXPECT_EQ(label("FTAKTPROFIL"), QStringLiteral("Aktuelles Profil:\r\nAlt"));
    EXPECT_EQ(ddeServer->catalogue()->FileSpec().completeBaseName(), QStringLiteral("VKRX0003"));
    EXPECT_FALSE(enabled("PBLOESCHEN"));
    EXPECT_TRUE(enabled("PBOK"));
    EXPECT_TRUE(messages->boxes().isEmpty());

    // Running: it is told the new table. A double click makes current too.
    ASSERT_TRUE(outside.registerClass(clsid));
    window.selectProfile(QStringLiteral("Planung"));
    window.LISTBOXCLICK();
    EXPECT_EQ(recorder.opened, QStringList{"VKRX0002"});
    EXPECT_EQ(registryProfile(), QStringLiteral("Planung"));
    EXPECT_EQ(ddeServer->catalogue()->FileSpec().completeBaseName(), QStringLiteral("VKRX0002"));
    EXPECT_FALSE(enabled("PBLOESCHEN"));
    window.selectProfile(QStringLiteral("Alt"));
    EXPECT_TRUE(enabled("PBLOESCHEN")) << "the former current profile may go now";

    // A profile without its table does not become current.
    ASSERT_TRUE(erase(QStringLiteral("VKRX0003.DBF")));
    window.PBAKTUELL();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().text,
              QStringLiteral("Die Objektdatenbank VKRX0003.DBF ist nicht vorhanden!"));
    EXPECT_EQ(registryProfile(), QStringLiteral("Planung"));
    EXPECT_EQ(iniProfile(), QStringLiteral("Planung"));
    EXPECT_EQ(window.currentProfileName(), QStringLiteral("Planung"));
    EXPECT_EQ(recorder.opened, QStringList{"VKRX0002"});
    ddeServer->DESTROY();
}

// A copy gets a free name (with the box when the wanted one is taken), the
// next id and the source's table with its index; its record is saved only
// when the table is there.
TEST_F(ProfileWindowTest, CopyingMakesANewProfileBesideItsSource) {
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Planung"));
    {
        tessarin::catalogue::dbFestsetz catalogue(QStringLiteral("VKRX0002"));
        ASSERT_TRUE(catalogue.Used()) << "builds the index of the source";
    }
    answerProfileDialog(QStringLiteral("planung"), QStringLiteral("Kopie für den Nordring"));
    window.PBNEU();
    EXPECT_EQ(shownDialog.caption, QStringLiteral("Profil erstellen"));
    EXPECT_TRUE(shownDialog.nameEnabled);
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Neues Objektprofil"));
    EXPECT_EQ(
        messages->boxes().first().text,
        QStringLiteral(
            "Der von Ihnen eingegebene Name ist bereits vorhanden!\r\nIch ändere den Namen zu planung1"));
    EXPECT_EQ(profileRows().last(), (QStringList{"4", "planung1", "VKRX0004"}));
    EXPECT_EQ(bytesOf(path("VKRX0004.DBF")), bytesOf(path("VKRX0002.DBF")));
    EXPECT_EQ(bytesOf(path("VKRX0004.CDX")), bytesOf(path("VKRX0002.CDX")));
    EXPECT_EQ(statusBar.currentMessage(), QStringLiteral("VKRX0004.DBF wurde aus VKRX0002.DBF erzeugt!"));
    EXPECT_EQ(window.selectedName(), QStringLiteral("planung1"));
    EXPECT_EQ(label("FTINFO"), QStringLiteral("Kopie für den Nordring"));

    // A name that only begins an existing one is free.
    messages->clear();
    window.selectProfile(QStringLiteral("Alt"));
    answerProfileDialog(QStringLiteral("Plan"));
    window.PBNEU();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(profileRows().last(), (QStringList{"5", "Plan", "VKRX0005"}));
    EXPECT_EQ(bytesOf(path("VKRX0005.DBF")), bytesOf(path("VKRX0003.DBF")));
}

// Cancel changes nothing; a source without its table makes no profile and
// leaves no record behind; a table file that is there already under the new
// id's name is never copied over.
TEST_F(ProfileWindowTest, ACopyThatCannotBeMadeLeavesNothing) {
    const QList<QStringList> before = profileRows();
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Alt"));
    answerProfileDialog(QString());
    window.PBNEU();
    EXPECT_EQ(profileRows(), before);

    ASSERT_TRUE(erase(QStringLiteral("VKRX0003.DBF")));
    answerProfileDialog(QStringLiteral("Neu"));
    window.PBNEU();
    EXPECT_EQ(profileRows(), before);
    EXPECT_EQ(statusBar.currentMessage(), QStringLiteral("VKRX0004.DBF nicht erzeugt!"));
    EXPECT_TRUE(programFiles("VKRX0004.*").isEmpty());
    EXPECT_EQ(window.selectedName(), QStringLiteral("Alt"));
    EXPECT_EQ(listed(), (QStringList{"Alt", "Planung", "Standard"}));

    {
        QFile stray(path("VKRX0005.DBF"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("fremd");
    }
    window.selectProfile(QStringLiteral("Planung"));
    answerProfileDialog(QStringLiteral("Neu"));
    window.PBNEU();
    EXPECT_EQ(profileRows(), before);
    EXPECT_EQ(statusBar.currentMessage(), QStringLiteral("VKRX0005.DBF nicht erzeugt!"));
    EXPECT_EQ(bytesOf(path("VKRX0005.DBF")), QByteArray("fremd"));
}

// The profile table holds Windows-1252: a name or description holding a
// character it cannot store is refused by the dialog, which stays open with
// a box naming the character; and a profile imported from a file of such a
// name is refused before an id is drawn. Nothing is written either way.
TEST_F(ProfileWindowTest, TextTheProfileTableCannotStoreIsRefused) {
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Planung"));
    QTemporaryDir elsewhere;
    const QString exported = elsewhere.filePath(QStringLiteral("Planung.OED"));
    messages->queueChoice(exported);
    window.PBEXPORT();
    ASSERT_TRUE(QFile::exists(exported));
    const auto before = tessarin::testing::filesBelow(dir.path());
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const auto refusal = [&c](const char* subject) {
            return QString::fromStdString(tessarin::testing::refusalOf(subject, c));
        };
        const struct {
            void (WDTAOBJEKTPROFIL::*command)();
            QString name;
            QString info;
            const char* caption;
            const char* subject;
        } cases[] = {
            {&WDTAOBJEKTPROFIL::PBNEU, text, QStringLiteral("Kopie"), "Profil erstellen", "Der Profilname"},
            {&WDTAOBJEKTPROFIL::PBNEU, QStringLiteral("Kopie"), text, "Profil erstellen",
             "Die Profilbeschreibung"},
            {&WDTAOBJEKTPROFIL::PBEINSTELL, text, QStringLiteral("neu"), "Profil ändern", "Der Profilname"},
            {&WDTAOBJEKTPROFIL::PBEINSTELL, QStringLiteral("Planung"), text, "Profil ändern",
             "Die Profilbeschreibung"},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.subject);
            messages->clear();
            window.selectProfile(QStringLiteral("Planung"));
            answerProfileDialog(k.name, k.info);
            (window.*k.command)();
            EXPECT_TRUE(shownDialog.okRefused);
            ASSERT_EQ(messages->boxes().size(), 1);
            EXPECT_EQ(messages->boxes().first().caption, QString::fromUtf8(k.caption));
            EXPECT_EQ(messages->boxes().first().text, refusal(k.subject));
            EXPECT_TRUE(tessarin::testing::filesBelow(dir.path()) == before) << "a file was written";
        }

        messages->clear();
        const QString named = elsewhere.filePath(text + QStringLiteral(".OED"));
        ASSERT_TRUE(QFile::copy(exported, named));
        messages->queueChoice(named);
        window.PBIMPORT();
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Neues Objektprofil"));
        EXPECT_EQ(messages->boxes().first().text, refusal("Der Profilname"));
        EXPECT_TRUE(tessarin::testing::filesBelow(dir.path()) == before) << "a file was written";
    }
    answerProfileDialog(QStringLiteral("Café µ"), QStringLiteral("Große Straße 5, 12 €"));
    window.PBNEU();
    EXPECT_EQ(profileRows().last(), (QStringList{"4", "Café µ", "VKRX0004"}));
    EXPECT_EQ(label("FTINFO"), QStringLiteral("Große Straße 5, 12 €"));
}

// A profile's name has the 80 characters of the profile table's NAME. A
// longer one is refused by "Profil erstellen" and "Profil ändern" with a box
// naming its length and the limit; the dialog stays open with what was
// typed and nothing is written: nothing is cut to fit.
TEST_F(ProfileWindowTest, ANameLongerThanTheProfileTableHoldsIsRefusedNotCut) {
    WDTAOBJEKTPROFIL& window = open();
    const auto before = tessarin::testing::filesBelow(dir.path());
    const struct {
        void (WDTAOBJEKTPROFIL::*command)();
        int length;
        const char* caption;
    } cases[] = {
        {&WDTAOBJEKTPROFIL::PBNEU, 100, "Profil erstellen"},
        {&WDTAOBJEKTPROFIL::PBEINSTELL, 120, "Profil ändern"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        messages->clear();
        window.selectProfile(QStringLiteral("Planung"));
        const QString name = QString(c.length - 1, u'N') + QStringLiteral("e\u0301");
        answerProfileDialog(name, QStringLiteral("Beschreibung"));
        (window.*c.command)();
        EXPECT_TRUE(shownDialog.okRefused);
        EXPECT_EQ(shownDialog.keptName, name);
        EXPECT_EQ(shownDialog.keptInfo, QStringLiteral("Beschreibung"));
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().first().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(messages->boxes().first().text,
                  QStringLiteral("Der Profilname ist %1 Zeichen lang; das Feld fasst höchstens 80 Zeichen.")
                      .arg(c.length));
        EXPECT_TRUE(tessarin::testing::filesBelow(dir.path()) == before) << "a file was written";
    }
    // Eighty letters, one typed with a combining mark, fit.
    messages->clear();
    window.selectProfile(QStringLiteral("Planung"));
    const QString eighty = QString(79, u'N') + QStringLiteral("e\u0301");
    answerProfileDialog(eighty);
    window.PBEINSTELL();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(profileRows().at(1).at(1), QString(79, u'N') + QStringLiteral("é"));
}

// "Profil ändern" hands the composed name to the name-taken look, the table,
// the INI file and the registry: a name typed with a combining mark is the
// name another profile has, and the current profile's stored name is the
// one the table holds.
TEST_F(ProfileWindowTest, ARenameTypedWithACombiningMarkIsTheComposedName) {
    tessarin::catalogue::storeCurrentProfileName(QStringLiteral("Planung"));
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Alt"));
    answerProfileDialog(QStringLiteral("Cafe\u0301"));
    window.PBEINSTELL();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(profileRows().at(2), (QStringList{"3", "Café", "VKRX0003"}));

    window.selectProfile(QStringLiteral("Planung"));
    answerProfileDialog(QStringLiteral("CAFE\u0301"));
    window.PBEINSTELL();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().text, QStringLiteral("Der Name 'CAFÉ' ist bereits vergeben!"));

    messages->clear();
    answerProfileDialog(QStringLiteral("Planung Su\u0308d"));
    window.PBEINSTELL();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(profileRows().at(1).at(1), QStringLiteral("Planung Süd"));
    EXPECT_EQ(iniProfile(), QStringLiteral("Planung Süd"));
    EXPECT_EQ(registryProfile(), QStringLiteral("Planung Süd"));
    EXPECT_EQ(label("FTAKTPROFIL"), QStringLiteral("Aktuelles Profil:\r\nPlanung Süd"));
}

// Renaming: another profile's name is refused whatever its case; the
// current profile's stored name follows; the standard profile's name stays.
TEST_F(ProfileWindowTest, RenamingKeepsNamesUniqueAndTheCurrentProfileFound) {
    tessarin::catalogue::storeCurrentProfileName(QStringLiteral("Planung"));
    WDTAOBJEKTPROFIL& window = open();

    window.selectProfile(QStringLiteral("Alt"));
    answerProfileDialog(QStringLiteral("PLANUNG "));
    window.PBEINSTELL();
    EXPECT_EQ(shownDialog.caption, QStringLiteral("Profil ändern"));
    EXPECT_EQ(shownDialog.name, QStringLiteral("Alt"));
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Objektprofil-Eigenschaften"));
    EXPECT_EQ(messages->boxes().first().text, QStringLiteral("Der Name 'PLANUNG' ist bereits vergeben!"));
    EXPECT_TRUE(shownDialog.okRefused) << "the dialog stays open to correct the name";
    EXPECT_EQ(shownDialog.keptName, QStringLiteral("PLANUNG "));
    EXPECT_EQ(profileRows().at(2), (QStringList{"3", "Alt", "VKRX0003"}));

    // A name that begins the profile's own is its own to take.
    messages->clear();
    window.selectProfile(QStringLiteral("Planung"));
    answerProfileDialog(QStringLiteral("Planung Nord"), QStringLiteral("Nur der Norden"));
    window.PBEINSTELL();
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(profileRows().at(1), (QStringList{"2", "Planung Nord", "VKRX0002"}));
    EXPECT_EQ(iniProfile(), QStringLiteral("Planung Nord"));
    EXPECT_EQ(registryProfile(), QStringLiteral("Planung Nord"));
    EXPECT_EQ(tessarin::catalogue::GetCurrentProfile(), QStringLiteral("VKRX0002"));
    EXPECT_EQ(label("FTAKTPROFIL"), QStringLiteral("Aktuelles Profil:\r\nPlanung Nord"));
    EXPECT_EQ(label("FTINFO"), QStringLiteral("Nur der Norden"));
    EXPECT_EQ(window.selectedName(), QStringLiteral("Planung Nord"));

    // An empty name is refused.
    answerProfileDialog(QStringLiteral("  "));
    window.PBEINSTELL();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(profileRows().at(1).at(1), QStringLiteral("Planung Nord"));

    window.selectProfile(QStringLiteral("Standard"));
    answerProfileDialog(QStringLiteral("Eigener Standard"), QStringLiteral("Neue Beschreibung"));
    window.PBEINSTELL();
    EXPECT_FALSE(shownDialog.nameEnabled);
    EXPECT_EQ(profileRows().at(0), (QStringList{"1", "Standard", "DODIRID"}));
    EXPECT_EQ(label("FTINFO"), QStringLiteral("Neue Beschreibung"));
    // The stored name did not follow a profile that is not the current one.
    EXPECT_EQ(registryProfile(), QStringLiteral("Planung Nord"));
}

// A profile deleted at another workstation while its properties are being
// changed here keeps its record as that workstation left it, the box says
// why, and the dialog stays open with what was typed.
TEST_F(ProfileWindowTest, PropertiesOfAProfileDeletedElsewhereMeanwhileAreNotWritten) {
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Alt"));
    int deleted = -1;
    answerProfileDialog(
        QStringLiteral("Alt umbenannt"), QStringLiteral("Neue Beschreibung\nzweite Zeile"),
        [&] { deleted = tessarin::testing::deleteElsewhere(path("OBJPROF.DBF").toStdString(), 3); });
    window.PBEINSTELL();
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(shownDialog.okRefused);
    EXPECT_EQ(shownDialog.keptName, QStringLiteral("Alt umbenannt"));
    EXPECT_EQ(shownDialog.keptInfo, QStringLiteral("Neue Beschreibung\nzweite Zeile"));
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Objektprofil-Eigenschaften"));
    EXPECT_EQ(messages->boxes().first().text,
              QStringLiteral("Die Änderungen wurden nicht gespeichert:\r\nDer Datensatz wurde inzwischen an "
                             "einem anderen Arbeitsplatz gelöscht (OBJPROF.DBF)."));
    tessarin::catalogue::dbObjProf profiles;
    ASSERT_TRUE(profiles.GoTo(3));
    EXPECT_TRUE(profiles.Deleted());
    EXPECT_EQ(profiles.FieldGetTrim("NAME").toString(), QStringLiteral("Alt"));
}

// Deleting takes the record's lock: refused, nothing is erased and the user
// is told; granted, the table, its memo and index files and the record go.
TEST_F(ProfileWindowTest, DeletingTakesTheLock) {
    {
        tessarin::catalogue::dbFestsetz catalogue(QStringLiteral("VKRX0003"));
        ASSERT_TRUE(catalogue.Used());
    }
    ASSERT_EQ(programFiles("VKRX0003.*"), (QStringList{"VKRX0003.CDX", "VKRX0003.DBF"}));
    WDTAOBJEKTPROFIL& window = open();
    {
        tessarin::catalogue::dbObjProf other;
        ASSERT_TRUE(other.GoTo(3));
        ASSERT_TRUE(other.RLock());
        window.selectProfile(QStringLiteral("Alt"));
        messages->queueAnswer(QMessageBox::Yes);
        window.PBLOESCHEN();
        ASSERT_EQ(messages->boxes().size(), 2);
        EXPECT_EQ(messages->boxes().at(0).text,
                  QStringLiteral("Wollen Sie das Profil Alt\r\nwirklich löschen?"));
        EXPECT_EQ(messages->boxes().at(0).defaultButton, QMessageBox::No);
        EXPECT_EQ(messages->boxes().at(1).caption, QStringLiteral("Profil löschen"));
        EXPECT_EQ(messages->boxes().at(1).text,
                  QStringLiteral("Das Profil Alt wird gerade bearbeitet und kann nicht gelöscht werden."));
        EXPECT_EQ(programFiles("VKRX0003.*").size(), 2);
        EXPECT_EQ(profileRows().size(), 3);
    }
    // No: nothing happens.
    messages->clear();
    window.selectProfile(QStringLiteral("Alt"));
    messages->queueAnswer(QMessageBox::No);
    window.PBLOESCHEN();
    EXPECT_EQ(profileRows().size(), 3);

    window.selectProfile(QStringLiteral("Alt"));
    messages->queueAnswer(QMessageBox::Yes);
    window.PBLOESCHEN();
    EXPECT_TRUE(programFiles("VKRX0003.*").isEmpty());
    EXPECT_EQ(profileRows(),
              (QList<QStringList>{{"1", "Standard", "DODIRID"}, {"2", "Planung", "VKRX0002"}}));
    EXPECT_EQ(listed(), (QStringList{"Planung", "Standard"}));
    EXPECT_EQ(window.selectedName(), QStringLiteral("Standard"));

    // The current and the standard profile are never deleted, even when the
    // handler is reached with them selected.
    for (const char* name : {"Standard", "Planung"}) {
        tessarin::catalogue::storeCurrentProfileName(QStringLiteral("Planung"));
        window.selectProfile(QString::fromUtf8(name));
        messages->queueAnswer(QMessageBox::Yes);
        window.PBLOESCHEN();
        EXPECT_EQ(profileRows().size(), 2) << name;
    }
}

// A profile that another workstation renamed or deleted after the list
// showed it (for "Löschen" while its question was up) is neither deleted
// nor made current: the box says what became of it, and the list shows the
// profiles as they are now, the renamed one selected under its new name.
TEST_F(ProfileWindowTest, AProfileRenamedOrDeletedElsewhereIsNamedAsItIsNow) {
    const std::string table = path("OBJPROF.DBF").toStdString();
    const std::function<int()> renameElsewhere = [&table] {
        return tessarin::testing::writeElsewhere(table, 3, {{"NAME", "Alt Neu"}});
    };
    const std::function<int()> deleteElsewhere = [&table] {
        return tessarin::testing::deleteElsewhere(table, 3);
    };
    const QString before = QStringLiteral("Das Profil Alt wurde inzwischen an einem anderen Arbeitsplatz ");
    const struct {
        const char* what;
        bool deleting; // "Löschen" answered "Ja", else "Aktuell"
        const std::function<int()>& elsewhere;
        const char* caption;
        QString text;
        QStringList listedAfter;
        const char* selectedAfter;
    } cases[] = {
        {"Löschen, umbenannt",
         true,
         renameElsewhere,
         "Profil löschen",
         before + QStringLiteral("in Alt Neu umbenannt und nicht gelöscht."),
         {"Alt Neu", "Planung", "Standard"},
         "Alt Neu"},
        {"Löschen, gelöscht",
         true,
         deleteElsewhere,
         "Profil löschen",
         before + QStringLiteral("gelöscht."),
         {"Planung", "Standard"},
         "Standard"},
        {"Aktuell, umbenannt",
         false,
         renameElsewhere,
         "Objektprofil",
         before + QStringLiteral("in Alt Neu umbenannt und nicht zum aktuellen Profil gemacht."),
         {"Alt Neu", "Planung", "Standard"},
         "Alt Neu"},
        {"Aktuell, gelöscht",
         false,
         deleteElsewhere,
         "Objektprofil",
         before + QStringLiteral("gelöscht und kann nicht zum aktuellen Profil werden."),
         {"Planung", "Standard"},
         "Standard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        delete window_.data();
        makeThreeProfiles();
        messages->clear();
        WDTAOBJEKTPROFIL& window = open();
        window.selectProfile(QStringLiteral("Alt"));
        int changed = -1;
        if (c.deleting) {
            messages->whileShown(QStringLiteral("Profil löschen"), [&] { changed = c.elsewhere(); });
            messages->queueAnswer(QMessageBox::Yes);
            window.PBLOESCHEN();
        } else {
            changed = c.elsewhere();
            window.PBAKTUELL();
        }
        ASSERT_EQ(changed, 0);
        ASSERT_EQ(messages->boxes().size(), c.deleting ? 2 : 1);
        EXPECT_EQ(messages->boxes().last().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(messages->boxes().last().text, c.text);
        EXPECT_EQ(listed(), c.listedAfter);
        EXPECT_EQ(window.selectedName(), QString::fromUtf8(c.selectedAfter));
        EXPECT_EQ(window.currentProfileName(), QStringLiteral("Standard"));
        EXPECT_EQ(registryProfile(), QString());
        EXPECT_TRUE(QFile::exists(path("VKRX0003.DBF"))) << "the table stays";
    }
}

// Export writes the table byte for byte; importing it gives a new profile
// named after the file whose records equal the source's, read by an
// independent reader, with its orders.
TEST_F(ProfileWindowTest, ExportAndImportRoundTrip) {
    win::setDateFormat(QStringLiteral("dd.MM.yyyy"));
    QTemporaryDir elsewhere;
    const QString exported = elsewhere.filePath(QStringLiteral("Planung.OED"));
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Planung"));
    messages->queueChoice(exported);
    window.PBEXPORT();
    ASSERT_EQ(messages->choosers().size(), 1);
    EXPECT_EQ(messages->choosers().first().caption, QStringLiteral("Objektdaten exportieren"));
    EXPECT_EQ(messages->choosers().first().start, QStringLiteral("Planung.OED"));
    EXPECT_EQ(messages->choosers().first().filter, QStringLiteral("Objektdaten-Export-Datei (*.OED)"));
    // Only the window asks whether an existing file is replaced.
    EXPECT_FALSE(messages->choosers().first().confirmOverwrite);
    EXPECT_EQ(bytesOf(exported), bytesOf(path("VKRX0002.DBF")));
    EXPECT_TRUE(messages->boxes().isEmpty());

    // The file is there: No asks again, Cancel stops.
    messages->queueChoice(exported);
    messages->queueAnswer(QMessageBox::No);
    messages->queueChoice(exported);
    messages->queueAnswer(QMessageBox::Cancel);
    window.PBEXPORT();
    EXPECT_EQ(messages->choosers().size(), 3);
    ASSERT_EQ(messages->boxes().size(), 2);
    EXPECT_EQ(messages->boxes().at(0).text,
              QStringLiteral("Dieser Ordner enthält bereits eine Datei namens ") + exported +
                  QStringLiteral(".\r\nSoll die vorhandene Datei ersetzt werden?"));

    messages->clear();
    messages->queueChoice(exported);
    window.PBIMPORT();
    EXPECT_EQ(messages->choosers().first().caption, QStringLiteral("Objektdaten importieren"));
    ASSERT_EQ(messages->boxes().size(), 1) << "the name Planung is taken";
    EXPECT_EQ(profileRows().last(), (QStringList{"4", "Planung1", "VKRX0004"}));
    EXPECT_EQ(window.selectedName(), QStringLiteral("Planung1"));
    EXPECT_EQ(label("FTINFO"), QStringLiteral("Planung (importiert am ") +
                                   win::dateText(win::localNow().date()) + QStringLiteral(")"));
    EXPECT_EQ(statusBar.currentMessage(), QStringLiteral("VKRX0004 wurde erzeugt!"));
    const QString original = dbfread(path("VKRX0002.DBF"));
    EXPECT_EQ(original.count(QLatin1Char('\n')), 2);
    EXPECT_EQ(dbfread(path("VKRX0004.DBF")), original);
    // The export carries the table alone: the import builds its orders from
    // its records, so that a seek by code finds its designations.
    EXPECT_EQ(programFiles("VKRX0004.*"), (QStringList{"VKRX0004.CDX", "VKRX0004.DBF"}));
    {
        dbGeneralDBServer imported(path("VKRX0004.DBF"), true, true, QStringLiteral("DBFCDX"));
        EXPECT_TRUE(imported.SetOrder(QStringLiteral("ALT_CODE")));
        ASSERT_TRUE(imported.SetOrder(QStringLiteral("CODE_NR")));
        for (const char* code : {"01010", "01000"}) {
            EXPECT_TRUE(imported.Seek(QString::fromLatin1(code))) << code;
            EXPECT_EQ(imported.FieldGet("CODE_NR").toString().trimmed(), QString::fromLatin1(code));
        }
        EXPECT_FALSE(imported.Seek(QStringLiteral("02000")));
    }

    // An export of an older catalogue gets the fields it lacks.
    makeTable(QStringLiteral("Klein.OED"), {{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 80, 0}},
              {{"03000", "Gemeinbedarf"}});
    QFile::rename(path("Klein.OED"), elsewhere.filePath(QStringLiteral("Klein.OED")));
    messages->queueChoice(elsewhere.filePath(QStringLiteral("Klein.OED")));
    window.PBIMPORT();
    EXPECT_EQ(statusBar.currentMessage(), QStringLiteral("VKRX0005 wurde erzeugt!"));
    {
        dbGeneralDBServer imported(path("VKRX0005.DBF"), true, true, QStringLiteral("DBFCDX"));
        EXPECT_EQ(imported.FCount(), dictionaryCatalogue().size());
        EXPECT_EQ(imported.FieldGet("TYPUS").toString().trimmed(), QStringLiteral("Gemeinbedarf"));
    }

    // A lower-case ending stays in the name.
    QFile::copy(exported, elsewhere.filePath(QStringLiteral("Nord.oed")));
    messages->queueChoice(elsewhere.filePath(QStringLiteral("Nord.oed")));
    window.PBIMPORT();
    EXPECT_EQ(profileRows().last(), (QStringList{"6", "Nord.oed", "VKRX0006"}));
}

// An export that writes nothing says so: the profile's table is missing, or
// the target cannot be written.
TEST_F(ProfileWindowTest, ExportFailuresAreReported) {
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Alt"));
    messages->queueChoice(QStringLiteral("/gibt/es/nicht/Alt.OED"));
    window.PBEXPORT();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Objektdaten exportieren"));
    EXPECT_EQ(messages->boxes().first().text,
              QStringLiteral("Die Datei /gibt/es/nicht/Alt.OED konnte nicht geschrieben werden!"));

    messages->clear();
    ASSERT_TRUE(erase(QStringLiteral("VKRX0003.DBF")));
    window.PBEXPORT();
    EXPECT_TRUE(messages->choosers().isEmpty());
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().text,
              QStringLiteral("Die Objektdatenbank VKRX0003.DBF ist nicht vorhanden!"));
}

// An import file that is no catalogue table is refused with a box before
// anything is written.
TEST_F(ProfileWindowTest, ImportRefusesWhatIsNoCatalogue) {
    QTemporaryDir elsewhere;
    const auto file = [&elsewhere](const char* name) {
        return elsewhere.filePath(QString::fromUtf8(name));
    };
    ASSERT_TRUE(
        dbGeneralDBServer::CreateTable(file("Fremd.OED"), {{"CODE_NR", "C", 5, 0}, {"KUNDE", "C", 20, 0}}));
    QFile::copy(path("VKRX0002.DBF"), file("Kaputt.OED"));
    QFile(file("Kaputt.OED")).resize(QFileInfo(file("Kaputt.OED")).size() - 300);
    {
        QFile text(file("Brief.OED"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Sehr geehrte Damen und Herren,\r\n");
    }
    const QList<QStringList> before = profileRows();
    const QStringList filesBefore = programFiles("*");
    WDTAOBJEKTPROFIL& window = open();
    for (const char* name : {"Fremd.OED", "Kaputt.OED", "Brief.OED"}) {
        SCOPED_TRACE(name);
        messages->clear();
        messages->queueChoice(file(name));
        window.PBIMPORT();
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Objektdaten importieren"));
        EXPECT_TRUE(messages->boxes().first().text.startsWith(
            QStringLiteral("Die Datei ") + file(name) + QStringLiteral(" enthält keine Objektdaten.\r\n")));
        EXPECT_EQ(profileRows(), before);
        EXPECT_EQ(programFiles("*"), filesBefore);
    }
}

// Too little free space: export asks for another place, import reports it;
// neither writes anything.
TEST_F(ProfileWindowTest, TooLittleSpaceWritesNothing) {
    QStringList asked;
    setFreeSpaceProbe([&asked](const QString& folder) {
        asked << folder;
        return qint64(100);
    });
    QTemporaryDir elsewhere;
    const QString exported = elsewhere.filePath(QStringLiteral("Alt.OED"));
    QFile::copy(path("VKRX0003.DBF"), elsewhere.filePath(QStringLiteral("Vorhanden.OED")));
    const QList<QStringList> before = profileRows();
    WDTAOBJEKTPROFIL& window = open();
    window.selectProfile(QStringLiteral("Alt"));

    messages->queueChoice(exported);
    messages->queueAnswer(QMessageBox::No);
    window.PBEXPORT();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(
        messages->boxes().first().text,
        QStringLiteral("Auf dem gewählten Datenträger steht nicht genügend Speicherplatz zur Verfügung.\r\n"
                       "Wollen Sie einen anderen Datenträger wählen?"));
    EXPECT_FALSE(QFile::exists(exported));
    EXPECT_EQ(asked, QStringList{elsewhere.path()});

    messages->clear();
    messages->queueChoice(elsewhere.filePath(QStringLiteral("Vorhanden.OED")));
    window.PBIMPORT();
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(
        messages->boxes().first().text,
        QStringLiteral("Auf dem gewählten Datenträger steht nicht genügend Speicherplatz zur Verfügung."));
    EXPECT_EQ(profileRows(), before);
}

// Several profiles as the user sees them, in the German order.
TEST_F(ProfileWindowTest, SeveralProfiles) {
    makeProfiles({{1, "Standard", "DODIRID", "Der vorgabemäßige Profilname"},
                  {2, "Planung", "VKRX0002",
                   "Bebauungspläne der Stadt, mit den Festsetzungen der "
                   "Gestaltungssatzung und der Baumschutzsatzung"},
                  {3, "Alt", "VKRX0003", "Ältere Festsetzungen"},
                  {4, "Flächennutzungsplan 2020", "VKRX0004", ""},
                  {5, "Ökokonto", "VKRX0005", "Ausgleichsflächen"}});
    tessarin::catalogue::storeCurrentProfileName(QStringLiteral("Planung"));
    WDTAOBJEKTPROFIL& window = open();
    EXPECT_EQ(listed(), (QStringList{"Alt", "Flächennutzungsplan 2020", "Ökokonto", "Planung", "Standard"}));
    window.setParent(nullptr);
    window.show();
    if (qEnvironmentVariableIsSet("TESSARIN_SCREENSHOTS")) {
        tessarin::testing::saveScreenshot(window, QStringLiteral("objektprofile"));
        WDLGNEUESPROFIL dialog(&window, WDLGNEUESPROFIL::ChangeMode);
        dialog.setPROFILNAME(QStringLiteral("Planung"));
        dialog.setPROFILINFO(QStringLiteral("Bebauungspläne der Stadt"));
        dialog.show();
        tessarin::testing::saveScreenshot(dialog, QStringLiteral("profil_aendern"));
    }
}

#include "profile_window_test.moc"
