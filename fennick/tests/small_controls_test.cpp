// The edit with its template, the input and selection dialogs, the menu's
// items and the font kept in one registry value.
#include "fennick/font_registry.h"
#include "fennick/menu_items.h"
#include "fennick/sle_standard.h"
#include "fennick/wdlg_auswahl.h"
#include "fennick/wdlg_eingabe.h"
#include "gui/command_dispatch.h"
#include "registry/class_hkcu.h"
#include "table_fixture.h"
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::fennick {

using namespace tessarin::binding::testing;

namespace {

// In these templates 9 takes only a digit and A refuses one. The dot allows at most three digits
// before it and two after it, and a comma is taken in its place ("12,5" fits). An empty template
// admits any text.
TEST(sleStandard, TemplateRestrictsTheEntry) {
    const struct {
        const char* editTemplate;
        const char* text;
        bool fits;
    } cases[] = {
        {"999.99", "123.45", true}, {"999.99", "1234", false}, {"999.99", "12.345", false},
        {"999.99", "12,5", true},   {"999.99", "1a", false},   {"99999", "12345", true},
        {"99999", "123456", false}, {"99999", "12x", false},   {"AA99", "AB12", true},
        {"AA99", "1B12", false},    {"", "alles geht", true},
    };
    for (const auto& c : cases) {
        sleStandard edit(nullptr, c.editTemplate);
        EXPECT_EQ(edit.Fits(c.text), c.fits) << c.editTemplate << " " << c.text;
    }

    sleStandard edit(nullptr, "999.99");
    // Typing 12x3.456 into 999.99: the x is dropped and only two decimals fit, so the 6 is refused
    // and 123.45 remains.
    QTest::keyClicks(&edit, "12x3.456");
    EXPECT_EQ(edit.CurrentText(), "123.45") << "what the template refuses is not typed";
    EXPECT_EQ(edit.property("EditTemplate").toString(), "999.99") << "the binding reads it by name";

    // A ! in the template upper-cases each character typed at that position.
    sleStandard upper(nullptr, "!!!");
    QTest::keyClicks(&upper, "abc");
    EXPECT_EQ(upper.CurrentText(), "ABC");
    // As the tables upper-case: "ß" and "µ" stay, where Qt's capital of "µ"
    // would be stored as "?".
    upper.CurrentText("");
    // The characters are sent as key events with Qt::Key_unknown and the text attached. The
    // expected result shows ä becoming Ä, while µ and ß are kept as typed.
    for (const QString& typed : {QStringLiteral("ä"), QStringLiteral("µ"), QStringLiteral("ß")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(&upper, &press);
    }
    EXPECT_EQ(upper.CurrentText(), QStringLiteral("Äµß"));
    // CurrentText with an argument sets the text that text() then shows.
    upper.CurrentText("x");
    EXPECT_EQ(upper.text(), "x");
}

TEST(wdlgEingabe, AnswersTheTextEnteredAndNothingOnCancel) {
    QWidget owner;
    // The 99999 template limits the entry: of 12a345678 the letter is refused and digits past the
    // fifth are not taken, leaving 12345.
    wdlgEingabe dialog(&owner, "Bitte neue Schlüsselnummer eingeben", "99999");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.Prompt()->text(), "Bitte neue Schlüsselnummer eingeben");
    QTest::keyClicks(dialog.Entry(), "12a345678");
    EXPECT_EQ(dialog.Entry()->text(), "12345");
    dialog.show();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(dialog));
    tessarin::testing::saveScreenshot(dialog, QStringLiteral("eingabe"));
    // PBOK takes the entry into EINGABE and ends the dialog with result 1.
    dialog.PBOK();
    EXPECT_EQ(dialog.EINGABE(), "12345");
    EXPECT_EQ(dialog.result(), 1);

    wdlgEingabe cancelled(&owner, "Bezeichnung");
    QTest::keyClicks(cancelled.Entry(), "Summe");
    // Cancelling discards the typed text, so EINGABE answers empty.
    cancelled.reject();
    EXPECT_EQ(cancelled.EINGABE(), "");
}

TEST(wdlgAuswahl, ChoosesATextOrARecord) {
    QWidget owner;
    wdlgAuswahl texts(&owner, "Linientyp wählen...", {"continuous", "dashed", "dotted"});
    EXPECT_EQ(texts.windowTitle(), "Linientyp wählen...");
    EXPECT_EQ(texts.TextList()->currentIndex().row(), 0) << "the first text is preselected";
    texts.show();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(texts));
    tessarin::testing::saveScreenshot(texts, QStringLiteral("auswahl_texte"));
    // Choosing row 1 makes AUSWAHL the second text, dashed.
    texts.TextList()->setCurrentIndex(texts.TextList()->model()->index(1, 0));
    texts.PBOK();
    EXPECT_EQ(texts.AUSWAHL(), "dashed");
    wdlgAuswahl cancelled(&owner, "Linientyp wählen...", {"continuous"});
    cancelled.reject();
    EXPECT_EQ(cancelled.AUSWAHL(), "");

    QTemporaryDir dir;
    // In the record form, record numbers count from 1, so GoTo(2) makes row index 1 the
    // preselected row.
    MyServer server(writePeople(dir.path(), threePeople()));
    ASSERT_TRUE(server.GoTo(2));
    wdlgAuswahl records(&owner, "Suche", &server, {"DATUM", "NAME"});
    QTableView* table = records.RecordTable();
    EXPECT_EQ(table->currentIndex().row(), 1) << "the current record is preselected";
    // Only the listed fields stay visible, and the header moves them into the listed order, so
    // visual position 0 shows logical column 2.
    EXPECT_FALSE(table->isColumnHidden(0));
    EXPECT_TRUE(table->isColumnHidden(1));
    EXPECT_EQ(table->horizontalHeader()->logicalIndex(0), 2) << "the columns in the order given";
    records.show();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(records));
    tessarin::testing::saveScreenshot(records, QStringLiteral("auswahl_saetze"));
    table->setCurrentIndex(table->model()->index(2, 0));
    records.PBOK();
    // NRECNO answers the record number of the chosen row: 3 for row index 2. The server's own
    // record stays at 2.
    EXPECT_EQ(records.NRECNO(), 3);
    EXPECT_EQ(server.RecNo(), 2) << "choosing does not move the server";

    wdlgAuswahl none(&owner, "Suche", &server, {"NAME"});
    // Leaving through PBABBRECHEN sets NRECNO to 0, the value for no record.
    none.PBABBRECHEN();
    EXPECT_EQ(none.NRECNO(), 0);
}

// The chooser comes up over the window it is opened from, wherever that
// lies on the screen.
TEST(wdlgAuswahl, OpensOverItsOwner) {
    // The owner sits off-centre, a third across and a quarter down the screen, so a chooser
    // centred on the screen would fail the check.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(room.left() + room.width() / 3, room.top() + room.height() / 4, room.width() / 2,
                      room.height() / 2);
    owner.show();
    wdlgAuswahl chooser(&owner, "Linientyp wählen...", {"continuous", "DASHDOT"});
    chooser.show();
    // The two centres may lie at most 2 pixels apart, counted as Manhattan distance.
    EXPECT_LE((chooser.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2)
        << chooser.frameGeometry().x() << "," << chooser.frameGeometry().y();
}

// A search over long names: every column whole, one line per record, and
// the room beside the columns given to the last of them.
TEST(wdlgAuswahl, ShowsEveryColumnWholeOnOneLine) {
    QTemporaryDir dir;
    // TYPUS holds up to 80 characters and two rows nearly fill it, so the column widths are tested
    // at their widest.
    const QString file = writeTable(
        dir.path(), QStringLiteral("VKRX"), FieldList{{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 80, 0}},
        {{QStringLiteral("01101"), QStringLiteral("Reines Wohngebiet")},
         {QStringLiteral("04101"), QStringLiteral("Flächen für den Gemeinbedarf, Schule mit "
                                                  "Sporthalle und Pausenhof")},
         {QStringLiteral("09999"), QStringLiteral("Umgrenzung der Flächen für Maßnahmen zum Schutz "
                                                  "von Natur und Landschaft")}});
    ASSERT_FALSE(file.isEmpty());
    MyServer server(file);
    QWidget owner;
    // Both orders are tried, so the long column is once last and once first. The spare width must
    // go to whichever column is last.
    for (const QStringList& columns : {QStringList{"CODE_NR", "TYPUS"}, QStringList{"TYPUS", "CODE_NR"}}) {
        SCOPED_TRACE(columns.first().toStdString());
        wdlgAuswahl search(&owner, "Suche Kardune Tessarin Objekt", &server, columns);
        search.show();
        QTableView* table = search.RecordTable();
        EXPECT_FALSE(table->wordWrap());
        EXPECT_TRUE(tessarin::testing::everyColumnWhole(*table));
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(search));
        // The header is at least as wide as the viewport, so no blank strip is left beside the
        // last column.
        EXPECT_GE(table->horizontalHeader()->length(), table->viewport()->width()) << "room left unused";
        // Even with the long texts, the whole window stays within the screen's available area.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(search.frameGeometry()));
        tessarin::testing::saveScreenshot(search, QStringLiteral("auswahl_suche_") + columns.first());
    }
}

// The bar's separator is not listed, so three items come back. An action given an id by
// SetMenuItemId keeps it. One without gets a positive id that differs from the others.
TEST(MenuItems, ListsEveryItemWithItsIdAndCommand) {
    QMenuBar bar;
    QMenu* datei = bar.addMenu("&Datei");
    QAction* neu = datei->addAction("&Neu");
    tessarin::gui::setCommandName(neu, "DS_NEU");
    SetMenuItemId(neu, 101);
    datei->addSeparator();
    QAction* ende = datei->addAction("&Beenden");
    tessarin::gui::setCommandName(ende, "AUSIS");
    QMenu* ansicht = bar.addMenu("&Ansicht");
    QAction* tabelle = ansicht->addAction("&Tabelle");
    tessarin::gui::setCommandName(tabelle, "VIEWTABLE");

    QList<MenuItem> items = MenuItems(&bar);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).id, 101);
    // NameSym answers the command name set with setCommandName.
    EXPECT_EQ(NameSym(items.at(1).item), "AUSIS");
    EXPECT_EQ(items.at(2).item, tabelle);
    const int endeId = items.at(1).id;
    EXPECT_GT(endeId, 0);
    EXPECT_NE(endeId, items.at(2).id);

    // An action inserted later takes its place in the list by position, while the ids already
    // given stay the same.
    QAction* recent = new QAction("1 Projekt", datei);
    datei->insertAction(ende, recent); // inserted at run time
    // MenuItems also accepts a single menu and lists only its items.
    items = MenuItems(datei);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(1).item, recent);
    EXPECT_EQ(items.at(2).id, endeId) << "ids stay";
}

TEST(FontRegistry, FontIsKeptInOneValue) {
    QTemporaryDir dir;
    // TESSARIN_REGISTRY points the registry to a file in the temporary folder, so the test writes
    // to no shared settings.
    qputenv("TESSARIN_REGISTRY", dir.filePath("registry.db").toUtf8());
    registry::Class_HKCU registry;
    const QString key = "SOFTWARE\\Ostrel\\Tessarin2000\\Extras\\Fonts";
    QFont font("DejaVu Sans");
    font.setPointSizeF(11.5);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    ASSERT_TRUE(FontWriteReg(&registry, key, "Allgemein-EditFont", "Eingabefelder", font));
    // The value joins the family, point size, weight and italic flag, then two further flags, with
    // |.
    EXPECT_EQ(registry.GetString(key, "Allgemein-EditFont"), "DejaVu Sans|11.5|700|1|0|0");

    const QFont fallback("Monospace");
    // Reading the value back restores each property that was written.
    const QFont read = FontGetReg(&registry, key, "Allgemein-EditFont", fallback);
    EXPECT_EQ(read.family(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(read.pointSizeF(), 11.5);
    EXPECT_EQ(read.weight(), QFont::Bold);
    EXPECT_TRUE(read.italic());
    EXPECT_FALSE(read.underline());

    // A missing value answers the fallback unchanged.
    EXPECT_EQ(FontGetReg(&registry, key, "Fehlt", fallback), fallback);
    // Each malformed text gives the fallback: a size that is no number, an empty family, a flag
    // other than 0 or 1, and a text without separators.
    for (const char* bad : {"Arial|x|400|0|0|0", "|10|400|0|0|0", "Arial|10|400|2|0|0", "nur Text"}) {
        registry.WriteString(key, "Kaputt", bad);
        EXPECT_EQ(FontGetReg(&registry, key, "Kaputt", fallback), fallback) << bad;
    }
    // A value in the form of QFont::toString is accepted too.
    registry.WriteString(key, "Alt", font.toString());
    EXPECT_EQ(FontGetReg(&registry, key, "Alt", fallback).family(), "DejaVu Sans")
        << "Qt's description is read";
    // With no registry object the fallback is answered.
    EXPECT_EQ(FontGetReg(nullptr, key, "Allgemein-EditFont", fallback), fallback);
}

} // namespace

} // namespace tessarin::fennick
