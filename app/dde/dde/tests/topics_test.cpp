/*
 * Tests drive each DDE topic directly through request and execute, with no DDE conversation in
 * between. The DdeTest fixture supplies a temporary folder (dir, path, erase), the message boxes
 * and beeps captured in `messages`, and the text of the log. Tests check those captures rather
 * than real dialogs. FestsetzungTest adds a catalogue, line types, an explorer slot and a topic,
 * built in SetUp and taken down in reverse order in TearDown.
 */
#include "base/help_about.h"
#include "base/shell_cad_link.h"
#include "catalogue/db_festsetz.h"
#include "catalogue/db_nutz_zu_ord.h"
#include "dde/explorer_slot.h"
#include "dde/festsetzung_topic.h"
#include "dde/kardune_ini_topic.h"
#include "dde/layergruppen_topic.h"
#include "dde/messages_topic.h"
#include "dde/system_topic.h"
#include "dde/zuordnung_topic.h"
#include "dde_test_fixture.h"
#include "fake_main_window.h"
#include "testing/widget_assertions.h"
#include "utility/log_file.h"
#include "win/local_time.h"

#include <QApplication>
#include <QClipboard>

using namespace tessarin;
using namespace tessarin::dde;
using namespace tessarin::dde::testing;

namespace {

// Splits a raw command line such as "COPY|Zeile 1|Zeile 2" the same way a topic receives it from a
// client.
DdeCommand command(const QString& text) {
    return splitCommand(text);
}

// Counts quit calls so the QUIT command's route through the CAD link can be checked; every other
// member keeps its base behaviour.
class CountingCadLink : public base::CadLinkNotBuiltYet {
public:
    base::CadCallResult quit() override {
        ++quits;
        return {};
    }
    int quits = 0;
};

} // namespace

// Runs the same checks for two layouts. SYS and GFK sit beside the program folder: CDBKPATH
// ".../PLAN/VUV/" gives ".../PLAN/SYS/". USR and PRG are the SYS path with that one segment
// replaced.
TEST_F(DdeTest, SystemAnswersTheFoldersBesideTheProgramFolder) {
    struct Layout {
        QString programFolder, sys, gfk;
    };
    for (const Layout& layout :
         {Layout{"PLAN/VUV", "PLAN/SYS/", "PLAN/GFK/"}, Layout{"VUV/VUV", "VUV/SYS/", "VUV/GFK/"}}) {
        QDir(dir.path()).mkpath(layout.programFolder);
        // The trailing slash matters, because VUV-PFAD answers this value exactly as it was set.
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), path(layout.programFolder) + u'/');
        tessarin::base::testing::FakeMainWindow main;
        main.activeProject = QStringLiteral("Suedstadt_Nord");
        SystemTopic topic(&main, {});
        EXPECT_EQ(topic.request("VUV-PFAD"), path(layout.programFolder) + u'/');
        EXPECT_EQ(topic.request("SYS-PFAD"), path(layout.sys));
        EXPECT_EQ(topic.request("GFK-PFAD"), path(layout.gfk));
        EXPECT_EQ(topic.request("USR-PFAD"), path(layout.sys).replace("/SYS/", "/USR/"));
        EXPECT_EQ(topic.request("PRG-PFAD"), path(layout.sys).replace("/SYS/", "/PRG/"));
        EXPECT_EQ(topic.request("LAUFWERK"), "") << "no drive part on Linux";
        EXPECT_EQ(topic.request("AKTIVES-PROJEKT"), "Suedstadt_Nord");
    }
}

// VKRXLOADED must not reach the CAD link, so the count after QUIT is exactly 1. COPY joins its
// arguments with CRLF before putting them on the clipboard.
TEST_F(DdeTest, SystemCommandsQuitThroughTheCadLinkRaiseAndCopy) {
    QWidget main;
    CountingCadLink cad;
    SystemTopic topic(&main, [&cad] { return &cad; });
    topic.execute(command("VKRXLOADED"));
    topic.execute(command("QUIT"));
    EXPECT_EQ(cad.quits, 1);
    topic.execute(command("SHOW"));
    EXPECT_TRUE(main.isVisible());
    topic.execute(command("COPY|Zeile 1|Zeile 2"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Zeile 1\r\nZeile 2");
    topic.execute(command("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "copy");
    // An empty factory means there is no CAD link, and QUIT must simply return.
    SystemTopic withoutCad(&main, {});
    withoutCad.execute(command("QUIT")); // nothing to quit, nothing breaks
}

class FestsetzungTest : public DdeTest {
protected:
    // The catalogue must exist before the explorer slot and the topic, because both are given it;
    // the topic also holds references to the line types and the slot.
    void SetUp() override {
        DdeTest::SetUp();
        catalogue = new tessarin::catalogue::dbFestsetz(QStringLiteral("DODIRID"));
        lineTypes = std::make_unique<tessarin::catalogue::dbLinTyp>();
        // The slot receives the address of the QPointer rather than the catalogue itself.
        explorer = std::make_unique<ExplorerSlot>(&catalogue, nullptr);
        topic = std::make_unique<FestsetzungTopic>(catalogue, *lineTypes, *explorer);
    }
    // Reverse order: the topic goes first because it refers to the others. The explorer is
    // destroyed before the catalogue it was built with is deleted.
    void TearDown() override {
        topic.reset();
        explorer->destroy();
        lineTypes->Close();
        // The QPointer does not own the catalogue, so it is deleted explicitly through data().
        delete catalogue.data();
        DdeTest::TearDown();
    }
    QString ask(const QString& item) { return ddeAnswer(topic->request(ddeName(item))); }
    void run(const QString& text) { topic->execute(command(text)); }

    QPointer<tessarin::catalogue::dbFestsetz> catalogue;
    std::unique_ptr<tessarin::catalogue::dbLinTyp> lineTypes;
    std::unique_ptr<ExplorerSlot> explorer;
    std::unique_ptr<FestsetzungTopic> topic;
};

// The list is compared as a whole, so both the order and the count of items matter.
TEST_F(FestsetzungTest, ItemsAreTheFieldsThenTheTopicsOwn) {
    EXPECT_EQ(topic->items(), (QStringList{"CODE_NR", "TYPUS", "L_S_LTYP", "BREITE", "GUELTIG", "USERMOD",
                                           "POPUPVISIBLE", "TESSA_CODE", "14_CODE"}));
}

// FIRST, SKIP, SKIPBACK and LAST move through the records, and a bare code seeks that record.
// Answers are formatted: the width with two decimals, dates as dd.MM.yyyy, logicals as .T., and an
// empty date as "".
TEST_F(FestsetzungTest, NavigationAndFieldAnswers) {
    run("FIRST");
    EXPECT_EQ(ask("CODE_NR"), "01000");
    EXPECT_EQ(ask("TYPUS"), "Wohnbaufläche");
    EXPECT_EQ(ask("BREITE"), "1.50");
    EXPECT_EQ(ask("GUELTIG"), "03.02.2001");
    EXPECT_EQ(ask("USERMOD"), ".T.");
    run("SKIP");
    EXPECT_EQ(ask("CODE_NR"), "01010");
    EXPECT_EQ(ask("BREITE"), "12.25");
    EXPECT_EQ(ask("GUELTIG"), "");
    run("SKIPBACK");
    EXPECT_EQ(ask("CODE_NR"), "01000");
    run("LAST");
    EXPECT_EQ(ask("CODE_NR"), "02000");
    run("01010");
    EXPECT_EQ(ask("TYPUS"), "Kleinsiedlung");
    EXPECT_TRUE(messages->boxes().isEmpty());
    // An item the topic does not know answers empty and shows no box.
    EXPECT_EQ(ask("NOFIELD"), "");

    // After the failed seek every field asked answers empty, and a single "Suche..." box is shown.
    run("0101"); // a prefix is not the code
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, "Suche...");
    EXPECT_EQ(messages->boxes().at(0).text, "0101 nicht gefunden!");
    for (const char* item : {"CODE_NR", "BREITE", "L_S_LTYP", "USERMOD"})
        EXPECT_EQ(ask(item), "") << item;
}

// L_S_LTYP answers as "file|name" and item names ignore case. A line-type key missing from the
// database gives an empty answer plus one warning box.
TEST_F(FestsetzungTest, LineTypeFoundAndNotFound) {
    run("01000");
    EXPECT_EQ(ask("L_S_LTYP"), "TESSARIN.LIN|STRICHPUNKT");
    run("01010");
    EXPECT_EQ(ask("l_s_ltyp"), "");
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).kind, gui::BoxKind::Warning);
    EXPECT_EQ(messages->boxes().at(0).caption, "Linientyp-Abfrage");
    EXPECT_EQ(messages->boxes().at(0).text, "Der Linientyp-Schlüssel 7 existiert nicht in der Datenbank!\r\n"
                                            "Bitte überprüfen Sie den Eintrag in der Objektverwaltung!");
}

// Asking for TESSA_CODE before any code search shows a box. SEARCH_CODE_14 while the code table is
// missing adds a second box.
TEST_F(FestsetzungTest, CodeConversionBothWays) {
    EXPECT_EQ(ask("TESSA_CODE"), "");
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, "Daten-Update");
    EXPECT_EQ(messages->boxes().at(0).text,
              "Schlüsselnummer-Update nicht möglich, Datenbank noch nicht geöffnet!");

    run("SEARCH_CODE_14|1.1"); // code table missing: nothing opens
    EXPECT_EQ(ask("TESSA_CODE"), "");
    EXPECT_EQ(messages->boxes().size(), 2);

    // Once the table exists, lookups run in both directions. Arguments are trimmed (" 1.1.1 "),
    // and matching is exact, so "1" does not find "1.1". Misses answer empty and show no box.
    makeCodeTable();
    messages->clear();
    struct Case {
        QString command, item, answer;
    };
    const Case cases[] = {
        {"SEARCH_CODE_14| 1.1.1 ", "TESSA_CODE", "01010"},
        {"SEARCH_CODE_14|1.1", "TESSA_CODE", "01000"},
        {"SEARCH_CODE_14|1", "TESSA_CODE", ""}, // not found, no prefix match
        {"SEARCH_CODE_JOP|01010", "14_CODE", "1.1.1"},
        {"SEARCH_CODE_JOP|99999", "14_CODE", ""},
    };
    for (const Case& c : cases) {
        run(c.command);
        EXPECT_EQ(ask(c.item), c.answer) << c.command.toStdString();
    }
    EXPECT_TRUE(messages->boxes().isEmpty());
}

// POPUPVISIBLE answers "0" or "1". After the user closes the explorer it answers "0", and
// SHOWPOPUP then builds a new explorer.
TEST_F(FestsetzungTest, ExplorerShownHiddenAndMadeAgainAfterClosing) {
    EXPECT_EQ(ask("POPUPVISIBLE"), "0");
    run("SHOWPOPUP");
    EXPECT_EQ(ask("POPUPVISIBLE"), "1");
    run("HIDEPOPUP");
    EXPECT_EQ(ask("POPUPVISIBLE"), "0");
    run("SHOWPOPUP");
    QPointer<DesignationExplorer> first = explorer->current();
    first->close(); // the user closes it
    // The closed explorer is deleted later; delivering the DeferredDelete events lets the QPointer
    // turn null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ask("POPUPVISIBLE"), "0");
    run("SHOWPOPUP");
    ASSERT_NE(explorer->current(), nullptr);
    EXPECT_EQ(ask("POPUPVISIBLE"), "1");
}

// Each case gives the execute result, the stored value and the beeps. A refused write returns
// false, beeps one Warning and logs a line containing "abgelehnt"; existing values such as
// System/Logging and ACADMAP/Menue stay unchanged.
TEST_F(DdeTest, IniEntriesTheClientMayWriteAndThoseRefused) {
    tessarin::utility::LogFile log(path(QStringLiteral("arc2vkrx.log")));
    tessarin::utility::IniFileSpec ini(path(QStringLiteral("Kardune.INI")));
    ini.WriteString("System", "Logging", "0");
    ini.WriteString("ACADMAP", "Menue", "C:\\ACAD\\VK.MNU");
    KarduneIniTopic topic(log);
    struct Case {
        QString command;
        QString section, key, expected;
        bool refused;
    };
    // Section names ignore case. Refused: line breaks, NUL, "]" in a section, "=" or "[" in a key,
    // and characters outside Windows-1252. "=" and "]" are accepted in a value, and a decomposed
    // "e"+U+0301 is stored composed as "é".
    const Case cases[] = {
        {"VKRX|Farbe|3", "VKRX", "Farbe", "3", false},
        {"vkrx|Leer|", "VKRX", "Leer", "", false},
        {"System|Logging|1", "SYSTEM", "Logging", "0", true},
        {"Verzeichnisse|AutoCAD|/tmp", "Verzeichnisse", "AutoCAD", "", true},
        {"ACAD|Profil|Fremd", "ACAD", "Profil", "", true},
        {"VKRX|Programm|/usr/bin/xterm", "VKRX", "Programm", "", true},
        {"VKRX|Start|evil.exe", "VKRX", "Start", "", true},
        {"ACADMAP|Menue|anders", "ACADMAP", "Menue", "C:\\ACAD\\VK.MNU", true},
        {"VKRX|OhneWert", "VKRX", "OhneWert", "", true},
        {"Allgemein|Probe|x\r\n[ACAD]\r\nStart=evil", "ACAD", "Start", "", true},
        {"Allgemein|Probe|x\nStart=evil", "Allgemein", "Start", "", true},
        {"Allgemein|Pro\rbe|x", "Allgemein", "Pro", "", true},
        {QStringLiteral("Allgemein|Probe|a") + QChar(0) + "b", "Allgemein", "Probe", "", true},
        {"Allg]emein|Probe|x", "ALLG", "Probe", "", true},
        {"Allgemein|Pro=be|x", "Allgemein", "Pro", "", true},
        {"Allgemein|[ACAD|x", "Allgemein", "[ACAD", "", true},
        {"Allgemein|Probe|a=b]", "Allgemein", "Probe", "a=b]", false},
        // Kardune.INI holds Windows-1252: nothing is stored as "?".
        {QStringLiteral("Allgemein|Name|Ωmega"), "Allgemein", "Name", "", true},
        {QStringLiteral("Allgemein|Name|Łódź"), "Allgemein", "Name", "", true},
        {QStringLiteral("Allgemein|Name|ąb"), "Allgemein", "Name", "", true},
        {QStringLiteral("Allgemein|Name|😀"), "Allgemein", "Name", "", true},
        {QStringLiteral("Allgemein|Ωmega|x"), "Allgemein", QStringLiteral("Ωmega"), "", true},
        {QStringLiteral("Allgemein|Cafe\u0301|Rene\u0301"), "Allgemein", QStringLiteral("Café"),
         QStringLiteral("René"), false},
    };
    for (const Case& c : cases) {
        messages->clear();
        // execute reports true only when the value was written.
        EXPECT_EQ(topic.execute(command(c.command)), !c.refused) << c.command.toStdString();
        EXPECT_EQ(ini.GetString(c.section, c.key), c.expected) << c.command.toStdString();
        EXPECT_EQ(messages->beeps().size(), c.refused ? 1 : 0) << c.command.toStdString();
        if (c.refused) {
            EXPECT_EQ(messages->beeps().at(0), win::BeepSound::Warning);
        }
    }
    // 23 cases minus the 4 accepted ones gives 19 refusals, one log line each.
    EXPECT_EQ(logText().count("abgelehnt"), 19);
    // The log is Windows-1252 too; the code point names the letter.
    EXPECT_TRUE(
        logText().contains(QStringLiteral("(U+03A9), das die Einstellungsdatei nicht speichern kann.\r\n")));
    // The "[ACAD]" line sent inside a value must not have created that section.
    EXPECT_EQ(tessarin::utility::IniFileSpec(path(QStringLiteral("Kardune.INI"))).GetSection("ACAD"),
              tessarin::utility::IniSection());
}

// The type word ignores case and the arguments are joined with CRLF. An unknown type such as FRAGE
// gives an error box naming it.
TEST_F(DdeTest, MessageBoxesByType) {
    MessagesTopic topic(nullptr);
    struct Case {
        QString command;
        gui::BoxKind kind;
        QString caption, text;
    };
    const Case cases[] = {
        {"INFO|Zeile 1|Zeile 2", gui::BoxKind::Information, "Kardune Tessarin Info", "Zeile 1\r\nZeile 2"},
        {"warning|Achtung", gui::BoxKind::Warning, "Kardune Tessarin Hinweis", "Achtung"},
        {"ERROR|Fehler", gui::BoxKind::Error, "Kardune Tessarin Fehler", "Fehler"},
        {"FRAGE|x", gui::BoxKind::Error, "Programmfehler", "Messagebox FRAGE nicht verfügbar!"},
    };
    for (const Case& c : cases) {
        messages->clear();
        topic.execute(command(c.command));
        ASSERT_EQ(messages->boxes().size(), 1) << c.command.toStdString();
        EXPECT_EQ(messages->boxes().at(0).kind, c.kind);
        EXPECT_EQ(messages->boxes().at(0).caption, c.caption);
        EXPECT_EQ(messages->boxes().at(0).text, c.text);
    }
    messages->clear();
    // VKRX_INFO opens the about window instead of a box; the test finds it among the visible
    // top-level windows, saves a screenshot and closes it.
    topic.execute(command("VKRX_INFO"));
    EXPECT_TRUE(messages->boxes().isEmpty());
    bool aboutShown = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<base::HELPABOUT*>(window) != nullptr && window->isVisible()) {
            aboutShown = true;
            tessarin::testing::saveScreenshot(*window, QStringLiteral("vkrx_info"));
            window->close();
        }
    }
    EXPECT_TRUE(aboutShown);
}

// Surrounding spaces are ignored, so " wa " finds the WA entry. A miss leaves CODE_NR empty and
// logs one line with today's date, never a box.
TEST_F(DdeTest, AssignmentLookupAndTheLogLine) {
    tessarin::utility::LogFile log(path(QStringLiteral("arc2vkrx.log")));
    tessarin::catalogue::dbNutzZuOrd assignments;
    ZuordnungTopic topic(assignments, log);
    // The date is taken in the same dd.MM.yyyy form the topic writes to the log.
    const QString today = win::localNow().date().toString(QStringLiteral("dd.MM.yyyy"));
    topic.execute(command(" wa "));
    EXPECT_EQ(topic.request("CODE_NR"), "01000");
    topic.execute(command("W")); // a prefix of WA and WAX is neither
    EXPECT_EQ(topic.request("CODE_NR"), "");
    topic.execute(command("GE"));
    EXPECT_EQ(logText(), QStringLiteral("Kein Schlüsseleintrag für W gefunden!(%1)\r\n"
                                        "Kein Schlüsseleintrag für GE gefunden!(%1)\r\n")
                             .arg(today));
    EXPECT_TRUE(messages->boxes().isEmpty());
    // The table is closed before its file is erased below.
    assignments.Close();

    // With the table file gone, execute shows one error box and request answers empty.
    erase(QStringLiteral("NutzZuOr.DBF"));
    tessarin::catalogue::dbNutzZuOrd missing;
    ZuordnungTopic withoutTable(missing, log);
    withoutTable.execute(command("WA"));
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, "Fehler");
    EXPECT_EQ(messages->boxes().at(0).text, "Datenbank mit Zuordnungstabelle nicht gefunden!");
    EXPECT_EQ(withoutTable.request("CODE_NR"), "");
}

// Before OPEN, a request shows one box and answers empty, while INIT_GRUPPE and SKIP_LAYER are
// ignored. After OPEN, group names match whole and ignore case.
TEST_F(DdeTest, LayerGroupWalk) {
    LayergruppenTopic topic;
    EXPECT_EQ(topic.request("LAYERNAME"), "");
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, "Layergruppen");
    EXPECT_EQ(messages->boxes().at(0).text, "Datenbank wurde noch nicht geöffnent!");
    topic.execute(command("INIT_GRUPPE|GRENZE")); // not open: ignored
    topic.execute(command("SKIP_LAYER"));

    // Reads LAYERNAME and skips to the next layer until the answer is empty.
    auto walk = [&topic] {
        QStringList layers;
        for (QString layer = topic.request("LAYERNAME"); !layer.isEmpty();
             layer = topic.request("LAYERNAME")) {
            layers << layer;
            topic.execute(command("SKIP_LAYER"));
        }
        return layers;
    };
    topic.execute(command("OPEN"));
    topic.execute(command("INIT_GRUPPE|grenze"));
    EXPECT_EQ(topic.request("NAME"), "GRENZE") << "the whole name, not GRENZEN";
    EXPECT_EQ(walk(), (QStringList{"GR_AUSSEN2", "GR_INNEN"})); // in the order of the index
    topic.execute(command("INIT_GRUPPE|GRENZEN"));
    EXPECT_EQ(walk(), (QStringList{"GR_AUSSEN", "GR_MITTE"}));
    // SKIP_GRUPPE moves to the next group; LEER has no layers, so the walk is empty.
    topic.execute(command("SKIP_GRUPPE"));
    EXPECT_EQ(topic.request("NAME"), "LEER");
    EXPECT_EQ(walk(), QStringList{});

    messages->clear();
    topic.execute(command("INIT_GRUPPE|Wald"));
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().at(0).caption, "Layergruppe");
    EXPECT_EQ(messages->boxes().at(0).text, "Ich habe die Layergruppe Wald nicht gefunden!");
    // After CLOSE, the topic behaves as before OPEN again: an empty answer and one box.
    topic.execute(command("CLOSE"));
    messages->clear();
    EXPECT_EQ(topic.request("NAME"), "");
    EXPECT_EQ(messages->boxes().size(), 1);
}
