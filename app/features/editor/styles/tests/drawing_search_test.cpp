// The drawing search dialog over the support path of the real stand-in CAD
// program, and the preview sub-window that passes double clicks on.
#include "cad_fixture.h"
#include "cadlink/cad_calls.h"
#include "editor/styles/wdlg_dwg_search.h"
#include "editor/styles/wsdta_vorschau.h"
#include "testing/widget_assertions.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using tessarin::cadlink::ACADSETPROPERTY;
using tessarin::cadlink::CadProperty;

namespace tessarin::editor {

using tessarin::cadlink::test::CadFixture;

namespace {

// Reads column 0 of the list's model from top to bottom as display text, so a test can compare a
// whole list with one QStringList. An empty model gives an empty list.
QStringList rows(const QListView* list) {
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, 0).data().toString();
    return texts;
}

// Sets the current index rather than a selection. The dialog's preview and FILENAME follow the
// current row.
void mark(QListView* list, int row) {
    list->setCurrentIndex(list->model()->index(row, 0));
}

class DrawingSearch : public ::testing::Test {
protected:
    // Folder "X" with three drawings, an empty folder "Y" and one that does
    // not exist, as the CAD program's support path.
    void attachWithSupportPath() {
        // Attaching comes first. The test that never attaches expects every list to stay empty.
        cad.attach();
        QDir(cad.path("")).mkpath("X");
        QDir(cad.path("")).mkpath("Y");
        const QString source =
            QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/r2000_sample.dwg");
        // Three copies of one sample drawing are made under names that differ in case and one with
        // a double extension. The expected sort order and the trimmed answers depend on exactly
        // these names.
        for (const char* name : {"Plan.dwg", "PLAN2.DWG", "a.dwg.dwg"})
            ASSERT_TRUE(QFile::copy(source, cad.path("X/") + QLatin1String(name)));
        // The third folder is never created, so the support path holds an entry that does not
        // exist, and the listing test still expects it among the folders.
        folders = {cad.path("X"), cad.path("Y"), cad.path("fehlt")};
        // The folders are joined with semicolons into one support path string, and the dialog
        // reads them back in this order.
        ACADSETPROPERTY(CadProperty::SUPPORTPATH, folders.join(u';'));
    }

    CadFixture cad{QStringLiteral("15")};
    QStringList folders;
};

// Owner of the preview. The preview reaches PB_BEARBEITEN through the meta-object system on a
// double click, which is why it is Q_INVOKABLE and why the file includes its own moc output.
class PreviewOwner : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void PB_BEARBEITEN() { ++edits; }
    int edits = 0;
};

} // namespace

// There is no attach here, so there are no folders and no drawings, OK stays disabled, the preview
// has no drawing, and the fixture records no boxes.
TEST_F(DrawingSearch, WithoutTheCadProgramEverythingStaysEmpty) {
    WDLGDWGSEARCH dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "AutoCAD-Zeichnungen im Supportpfad");
    EXPECT_TRUE(rows(dialog.folderList()).isEmpty());
    EXPECT_TRUE(rows(dialog.drawingList()).isEmpty());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("PBOK")->isEnabled());
    EXPECT_EQ(dialog.preview().DWGNAME(), "");
    EXPECT_TRUE(cad.boxes().boxes().isEmpty());
}

TEST_F(DrawingSearch, ListsTheSupportPathAndAnswersTheMarkedDrawing) {
    attachWithSupportPath();
    WDLGDWGSEARCH dialog(nullptr, QStringLiteral("Block suchen"));
    EXPECT_EQ(dialog.windowTitle(), "Block suchen");
    EXPECT_EQ(rows(dialog.folderList()), folders);
    EXPECT_EQ(dialog.folderList()->currentIndex().row(), 0);
    // The expected order is case-insensitive. A byte-wise sort would put "PLAN2.DWG" first,
    // because 'P' and 'L' sort before 'a' and 'l'.
    EXPECT_EQ(rows(dialog.drawingList()), (QStringList{"a.dwg.dwg", "Plan.dwg", "PLAN2.DWG"}));
    // On opening, the first folder and its first drawing are current, so the preview already shows
    // a full path.
    EXPECT_EQ(dialog.preview().DWGNAME(), cad.path("X/a.dwg.dwg"));
    EXPECT_TRUE(dialog.preview().ALLOWSCALE());

    // Another folder: its drawings (none), an empty preview, nothing chosen.
    mark(dialog.folderList(), 1);
    EXPECT_TRUE(rows(dialog.drawingList()).isEmpty());
    EXPECT_EQ(dialog.preview().DWGNAME(), "");
    mark(dialog.folderList(), 0);
    mark(dialog.drawingList(), 1);
    EXPECT_EQ(dialog.preview().DWGNAME(), cad.path("X/Plan.dwg"));
    // While a drawing is only marked, FILENAME gives the listed name with its extension.
    EXPECT_EQ(dialog.FILENAME(), "Plan.dwg");
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(dialog));
    tessarin::testing::saveScreenshot(dialog, QStringLiteral("block_suchen"));

    // After OK only the last extension is cut, whatever its case: "a.dwg.dwg" gives "a.dwg" and
    // "PLAN2.DWG" gives "PLAN2". Each case opens a fresh dialog, and result 1 means accepted.
    const struct {
        int row;
        QString answer;
    } cases[] = {{0, "a.dwg"}, {1, "Plan"}, {2, "PLAN2"}};
    for (const auto& c : cases) {
        WDLGDWGSEARCH each(nullptr);
        mark(each.drawingList(), c.row);
        each.PBOK();
        EXPECT_EQ(each.FILENAME(), c.answer);
        EXPECT_EQ(each.result(), 1);
    }
}

TEST_F(DrawingSearch, DoubleClicksAndCancel) {
    attachWithSupportPath();
    WDLGDWGSEARCH dialog(nullptr);
    // A double click on the folder list leaves the dialog open with result 0. On the drawing list
    // it accepts like OK.
    dialog.LISTBOXCLICK(dialog.folderList()); // only marks the folder
    EXPECT_EQ(dialog.result(), 0);
    mark(dialog.drawingList(), 2);
    dialog.LISTBOXCLICK(dialog.drawingList());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.FILENAME(), "PLAN2");

    // Cancel empties FILENAME even though a drawing was marked, and result 2 sets it apart from
    // acceptance.
    WDLGDWGSEARCH cancelled(nullptr);
    mark(cancelled.drawingList(), 1);
    cancelled.PBABBRUCH();
    EXPECT_EQ(cancelled.FILENAME(), "");
    EXPECT_EQ(cancelled.result(), 2);

    WDLGDWGSEARCH closed(nullptr);
    mark(closed.drawingList(), 1);
    // Checking the name before closing proves that the close itself empties it.
    EXPECT_EQ(closed.FILENAME(), "Plan.dwg");
    closed.show();
    closed.close(); // the close box cancels too
    EXPECT_EQ(closed.FILENAME(), "");
    EXPECT_EQ(closed.result(), 2);
}

// The preview is built with a placeholder control and takes its place at index 0 in the owner's
// layout, hiding the placeholder.
TEST(PreviewSubWindow, TakesAControlsPlaceAndPassesDoubleClicksOn) {
    PreviewOwner owner;
    auto* layout = new QVBoxLayout(&owner);
    auto* placeholder = new QWidget(&owner);
    layout->addWidget(placeholder);
    auto* preview = new WSDTA_VORSCHAU(&owner, placeholder);
    EXPECT_EQ(layout->indexOf(preview), 0);
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(preview->FT_NOBITMAP()->text(), "Bitte Zeichnung auswählen!");
    preview->FT_NOBITMAPTEXT(QStringLiteral("Keine Vorschau"));
    EXPECT_EQ(preview->FT_NOBITMAP()->text(), "Keine Vorschau");
    // One double click on the preview raises the owner's counter exactly once.
    QTest::mouseDClick(preview, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(owner.edits, 1);
}

} // namespace tessarin::editor

#include "drawing_search_test.moc"
