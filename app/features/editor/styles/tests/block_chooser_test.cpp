// The block chooser on folders of real drawings: what it lists, how it pages
// and what it answers for each way of choosing.
#include "editor/styles/all_controls.h"
#include "editor/styles/block_name.h"
#include "editor/styles/wdlg_dwg_choice.h"
#include "testing/widget_assertions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tessarin::editor {

namespace {

// Sample drawings come from the dwg platform's test data under the source tree; the given name is
// appended to that folder.
QString drawing(const char* name) {
    return QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/") + QLatin1String(name);
}

class BlockChooser : public ::testing::Test {
protected:
    // A folder of the temporary folder with the given drawings (name on disk,
    // drawing it is a copy of); other files beside them.
    QString folder(const QString& name, const QList<QPair<QString, const char*>>& drawings) {
        // The subfolder is made inside the temporary folder. Each copy takes the given file name,
        // so the case of name and extension can differ from the sample's.
        QDir(dir.path()).mkpath(name);
        const QString path = dir.filePath(name);
        for (const auto& [fileName, source] : drawings)
            EXPECT_TRUE(QFile::copy(drawing(source), path + u'/' + fileName)) << fileName.toStdString();
        return path;
    }
    // Two folders with names in several cases, one name in both, and a
    // folder that does not exist.
    QStringList mixedFolders() {
        // Folder A holds three drawings whose names differ in case, one with a double extension;
        // together with B this gives five drawings, baum.dwg in both folders.
        const QString a = folder("A", {{"Plan.dwg", "r2000_sample.dwg"},
                                       {"baum.dwg", "r2007_arc.dwg"},
                                       {"A.DWG.DWG", "r2013_line.dwg"}});
        // notes.txt is only opened for writing, which creates it empty, so a file that is no
        // drawing stands beside the drawings.
        QFile notes(a + QStringLiteral("/notes.txt"));
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
        const QString b = folder("B", {{"baum.dwg", "r2010_line.dwg"}, {"Zaun.DwG", "r2018_sample.dwg"}});
        // The missing folder "fehlt" sits between A and B, so the chooser has to pass over it and
        // still list B.
        return {a, dir.filePath("fehlt"), b};
    }
    // n copies of one drawing, named D01.dwg ... in one folder.
    QStringList numberedFolder(int n) {
        QList<QPair<QString, const char*>> drawings;
        for (int i = 1; i <= n; ++i)
            drawings.append({QStringLiteral("D%1.dwg").arg(i, 2, 10, QLatin1Char('0')), "r2000_sample.dwg"});
        return {folder("N", drawings)};
    }
    // Reads the file name shown by each of the PreviewCount previews, counted from 1; an empty
    // preview gives "".
    static QStringList shownNames(const WDLGDWGCHOICE& chooser) {
        QStringList names;
        for (int k = 1; k <= WDLGDWGCHOICE::PreviewCount; ++k)
            names << QFileInfo(chooser.preview(k).DWGNAME()).fileName();
        return names;
    }
    // Collects the numbers, counted from 1, of the previews whose frame is shown; the tests expect
    // exactly one or none.
    static QList<int> shownFrames(const WDLGDWGCHOICE& chooser) {
        QList<int> frames;
        for (int k = 1; k <= WDLGDWGCHOICE::PreviewCount; ++k) {
            if (chooser.frameShown(k))
                frames << k;
        }
        return frames;
    }
    static int selectedRow(const WDLGDWGCHOICE& chooser) {
        const QModelIndexList rows = chooser.list()->DetailsView()->selectionModel()->selectedRows();
        // -1 stands for no selected row or for more than one.
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    // Each test gets its own temporary folder, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(BlockChooser, ListsEveryDrawingSortedByUpperCaseNameWithItsFolderAsGiven) {
    const QStringList folders = mixedFolders();
    QWidget owner;
    WDLGDWGCHOICE chooser(&owner, folders);
    QStringList listed;
    for (int row = 0; row < chooser.list()->ItemCount(); ++row) {
        listed << chooser.list()->ItemText(row, "Name") + u'|' +
                      QDir(chooser.list()->ItemText(row, "Pfad")).dirName() + u'|' +
                      chooser.list()->ItemText(row, "Nummer");
    }
    // Sorting by upper-case name puts "A.DWG.DWG" before "baum.dwg" and "Plan.dwg". The two
    // baum.dwg rows keep the folder order A then B, and Nummer counts the rows from 1.
    EXPECT_EQ(listed,
              (QStringList{"A.DWG.DWG|A|1", "baum.dwg|A|2", "baum.dwg|B|3", "Plan.dwg|A|4", "Zaun.DwG|B|5"}));
    EXPECT_EQ(chooser.list()->ItemText(0, "Pfad"), folders.first()) << "the folder exactly as passed";
    EXPECT_EQ(chooser.windowTitle(), "Datei für Block wählen...");
    // The owner's cursor is read after construction: whatever pointer the chooser set while it
    // read the folders must be back to the arrow.
    EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor) << "the wait pointer is given back";

    QStringList controls;
    for (const QWidget* control : tessarin::editor::GETALLCONTROLS(&chooser))
        controls << control->objectName();
    EXPECT_EQ(controls, (QStringList{"LVDWG", "GRBVORANSICHT", "PBOK", "PBABBRUCH"}));
}

TEST_F(BlockChooser, EachWayOfChoosingAnswersTheUpperCaseBlockName) {
    const QStringList folders = mixedFolders();
    struct Case {
        const char* what;
        std::function<void(WDLGDWGCHOICE&)> act;
        QString answer;
        int result;
    };
    // Each case gets a fresh chooser. OK leads to result 1, and every way of cancelling leads to
    // result 2 and an empty answer, even after preview 4 was clicked. "OK at once" answers "A"
    // because the first drawing starts as the choice.
    const Case cases[] = {
        {"OK at once", [](WDLGDWGCHOICE& c) { c.PBOK(); }, "A", 1},
        {"list row 2",
         [](WDLGDWGCHOICE& c) {
             c.LISTVIEWMOUSEBUTTONDOWN(1);
             c.PBOK();
         },
         "BAUM", 1},
        {"list row 3, same name, other folder",
         [](WDLGDWGCHOICE& c) {
             c.LISTVIEWMOUSEBUTTONDOWN(2);
             c.PBOK();
         },
         "BAUM", 1},
        {"preview 4",
         [](WDLGDWGCHOICE& c) {
             c.OCXDWGCLICK(4);
             c.PBOK();
         },
         "PLAN", 1},
        {"preview 5, mixed-case extension",
         [](WDLGDWGCHOICE& c) {
             c.OCXDWGCLICK(5);
             c.PBOK();
         },
         "ZAUN", 1},
        {"empty preview",
         [](WDLGDWGCHOICE& c) {
             // With only five drawings, preview 6 shows nothing, so OK answers "".
             c.OCXDWGCLICK(6);
             c.PBOK();
         },
         "", 1},
        {"cancel after a choice",
         [](WDLGDWGCHOICE& c) {
             c.OCXDWGCLICK(4);
             c.PBABBRUCH();
         },
         "", 2},
        {"closed by the window",
         [](WDLGDWGCHOICE& c) {
             c.OCXDWGCLICK(4);
             c.show();
             c.close();
         },
         "", 2},
        {"Escape",
         [](WDLGDWGCHOICE& c) {
             c.OCXDWGCLICK(4);
             QTest::keyClick(&c, Qt::Key_Escape);
         },
         "", 2},
    };
    for (const Case& c : cases) {
        WDLGDWGCHOICE chooser(nullptr, folders);
        c.act(chooser);
        EXPECT_EQ(chooser.DWG(), c.answer) << c.what;
        EXPECT_EQ(chooser.result(), c.result) << c.what;
    }
}

TEST_F(BlockChooser, PreviewClicksMarkTheirFrameAndSelectTheFirstItemOfThatName) {
    WDLGDWGCHOICE chooser(nullptr, mixedFolders());
    // Right after construction, frame 1 is shown, row 0 is selected and the choice is that entry's
    // full path.
    EXPECT_EQ(shownFrames(chooser), QList<int>{1});
    EXPECT_EQ(selectedRow(chooser), 0);
    EXPECT_EQ(chooser.choice(), chooser.entries().at(0).path());

    // Preview 3 shows folder B's baum.dwg, yet the selection goes to the first row of that name,
    // in folder A; scrolling stays at 1.
    chooser.OCXDWGCLICK(3); // baum.dwg of folder B
    EXPECT_EQ(shownFrames(chooser), QList<int>{3});
    EXPECT_EQ(selectedRow(chooser), 1) << "the first item named baum.dwg, of folder A";
    EXPECT_EQ(chooser.scrollPosition(), 1);

    // Preview 7 lies past the last drawing, so the choice, the selection and the answer are all
    // cleared.
    chooser.OCXDWGCLICK(7); // past the last drawing
    EXPECT_EQ(chooser.choice(), "");
    EXPECT_EQ(selectedRow(chooser), -1);
    EXPECT_EQ(chooser.DWG(), "");

    // A real click on a preview control is the same.
    QTest::mouseClick(chooser.findChild<QWidget*>("OCXDWG2"), Qt::LeftButton);
    EXPECT_EQ(shownFrames(chooser), QList<int>{2});
    EXPECT_EQ(chooser.DWG(), "BAUM");
}

TEST_F(BlockChooser, AListClickShowsThatDrawingFirstWithTheFirstFrame) {
    WDLGDWGCHOICE chooser(nullptr, mixedFolders());
    chooser.OCXDWGCLICK(2);
    // A list click scrolls so that the clicked row comes first: row 1 goes to scroll position 2,
    // preview 1 shows it and gets the frame, and preview 2 then shows folder B's baum.dwg.
    chooser.LISTVIEWMOUSEBUTTONDOWN(1); // already shown as preview 2
    EXPECT_EQ(chooser.scrollPosition(), 2);
    EXPECT_EQ(shownFrames(chooser), QList<int>{1});
    EXPECT_EQ(chooser.choice(), "baum.dwg") << "a list click chooses the bare name";
    EXPECT_EQ(shownNames(chooser),
              (QStringList{"baum.dwg", "baum.dwg", "Plan.dwg", "Zaun.DwG", "", "", "", "", ""}));
    EXPECT_EQ(QFileInfo(chooser.preview(2).DWGNAME()).dir().dirName(), "B");

    // A press with the mouse on a row of the list view.
    QTreeView* view = chooser.list()->DetailsView();
    chooser.resize(700, 360);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    // Row 4 is Zaun.DwG, so pressing it gives scroll position 5 and the answer "ZAUN".
    const QRect row = view->visualRect(chooser.list()->Model()->index(4, 0));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(chooser.DWG(), "ZAUN");
    EXPECT_EQ(chooser.scrollPosition(), 5);

    // The keyboard moves the list's selection but chooses nothing.
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(chooser.DWG(), "ZAUN");
    EXPECT_EQ(chooser.scrollPosition(), 5);
}

TEST_F(BlockChooser, AtItsOwnSizeItShowsItsControlsWhole) {
    WDLGDWGCHOICE chooser(nullptr, mixedFolders());
    chooser.show();
    chooser.OCXDWGCLICK(2);
    QCoreApplication::processEvents();
    // The layout is checked at the dialog's own size after one preview click and a pass through
    // the event loop, and the picture is kept as "blockauswahl".
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(chooser));
    tessarin::testing::saveScreenshot(chooser, QStringLiteral("blockauswahl"));
}

TEST_F(BlockChooser, ScrollingPagesByNineAndKeepsFrameAndChoice) {
    WDLGDWGCHOICE chooser(nullptr, numberedFolder(11));
    auto* scrollBar = chooser.findChild<QScrollBar*>("VSCDWG");
    ASSERT_NE(scrollBar, nullptr);
    // The scroll bar runs from 1 to the number of drawings, 11, and is not shortened by the nine
    // previews on screen.
    EXPECT_EQ(scrollBar->minimum(), 1);
    EXPECT_EQ(scrollBar->maximum(), 11);
    EXPECT_EQ(shownNames(chooser).first(), "D01.dwg");
    EXPECT_EQ(shownNames(chooser).last(), "D09.dwg");

    // A page step moves by nine, from 1 to 10, leaving D10, D11 and seven empty previews; frame 1
    // stays shown.
    scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(chooser.scrollPosition(), 10);
    EXPECT_EQ(shownNames(chooser), (QStringList{"D10.dwg", "D11.dwg", "", "", "", "", "", "", ""}));
    EXPECT_EQ(shownFrames(chooser), QList<int>{1});
    EXPECT_EQ(chooser.DWG(), "D01") << "scrolling leaves the choice";

    // At the maximum, 11, only D11 is shown. Preview 1 holds that drawing's image read from the
    // file, and the empty previews hold a null image.
    scrollBar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(shownNames(chooser), (QStringList{"D11.dwg", "", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(chooser.preview(1).control()->preview().isNull()) << "the drawing's preview is read";
    EXPECT_TRUE(chooser.preview(2).control()->preview().isNull());
}

TEST_F(BlockChooser, FewerThanNineAndNoDrawingsAtAll) {
    // With three drawings the maximum is 3, and previews 4 to 9 stay empty.
    WDLGDWGCHOICE few(nullptr, numberedFolder(3));
    EXPECT_EQ(shownNames(few), (QStringList{"D01.dwg", "D02.dwg", "D03.dwg", "", "", "", "", "", ""}));
    EXPECT_EQ(few.findChild<QScrollBar*>("VSCDWG")->maximum(), 3);

    // No folders at all, and a missing folder alone, both give an empty list and nine empty
    // previews; OK then answers "".
    for (const QStringList& folders : {QStringList{}, QStringList{dir.filePath("fehlt")}}) {
        WDLGDWGCHOICE none(nullptr, folders);
        EXPECT_EQ(none.list()->ItemCount(), 0);
        EXPECT_EQ(shownNames(none), QStringList(9, QString()));
        EXPECT_EQ(none.choice(), "");
        none.PBOK();
        EXPECT_EQ(none.DWG(), "");
    }
}

// The expected names drop the folder and the extension and are upper-cased: "A.DWG.DWG" gives "A",
// ß stays unchanged, and an empty choice gives "".
TEST(BlockName, FromAChoice) {
    const struct {
        QString choice, name;
    } cases[] = {
        {"Baum.dwg", "BAUM"}, {"/support/blocks/baum.dwg", "BAUM"},
        {"A.DWG.DWG", "A"},   {"/x/Straße.Dwg", "STRAßE"}, // ß has no capital in the fixed map
        {"/x/àé.dwg", "ÀÉ"},  {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blockNameOf(c.choice), c.name) << c.choice.toStdString();
}

TEST_F(BlockChooser, GetFilePathAnswersTheFirstFolderAsGiven) {
    const QString a = folder("A", {{"BAUM.DWG", "r2000_sample.dwg"}});
    const QString b = folder("B", {{"BAUM.DWG", "r2000_sample.dwg"}, {"zaun.dwg.DWG", "r2000_sample.dwg"}});
    const QString bWithSlash = b + u'/';
    // The first case is found in a. The missing folder is passed over, and the answer keeps
    // bWithSlash's trailing slash exactly. "baum" matches BAUM.DWG and "zaun.dwg" matches
    // zaun.dwg.DWG, while "ZAUN" matches nothing. An empty list answers "".
    const struct {
        QStringList folders;
        QString fileName, folder;
    } cases[] = {
        {{a, b}, "BAUM", a},     {{dir.filePath("fehlt"), bWithSlash, a}, "BAUM.DWG", bWithSlash},
        {{a, b}, "baum", a}, // existing files are found without regard to case
        {{a, b}, "zaun.dwg", b}, {{a, b}, "ZAUN", ""},
        {{}, "BAUM", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GETFILEPATH(c.folders, c.fileName, "DWG"), c.folder) << c.fileName.toStdString();
}

} // namespace tessarin::editor
