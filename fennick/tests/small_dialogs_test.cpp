// The warning question, the folder chooser, the tab control that remembers its
// pages and the list view's extended styles.
#include "fennick/my_list_view.h"
#include "fennick/my_sel_dir.h"
#include "fennick/my_tab_control.h"
#include "fennick/my_warning.h"
#include "gui/scripted_message_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::fennick {

using namespace tessarin::gui;

namespace {

TEST(MYWARNING, AnswersTheWindowsButtonCodes) {
    // ScopedScriptedMessages answers each box from its queue and records the request, so the test
    // can check both the code answered and what was asked.
    ScopedScriptedMessages messages;
    QWidget owner;
    messages->queueAnswer(QMessageBox::Yes);
    // Show maps the scripted Yes and No to the Windows-style codes IDYES and IDNO.
    EXPECT_EQ(MYWARNING(&owner, "Projekt löschen", "Wirklich löschen?").Show(), MYWARNING::IDYES);
    messages->queueAnswer(QMessageBox::No);
    EXPECT_EQ(MYWARNING(&owner, "Projekt löschen", "Wirklich löschen?").Show(), MYWARNING::IDNO);
    ASSERT_EQ(messages->boxes().size(), 2);
    // The first request shows how the warning is asked: a warning kind with Yes and No buttons,
    // the caption given and the owner as parent.
    const MessageBoxRequest& box = messages->boxes().first();
    EXPECT_EQ(box.kind, BoxKind::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.caption, "Projekt löschen");
    EXPECT_EQ(box.parent, &owner);
}

TEST(GETPFAD, AnswersTheChosenFolderWithoutTrailingSeparator) {
    ScopedScriptedMessages messages;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Projekte"));
    const QString projekte = QDir(dir.path()).filePath("Projekte");
    // The folder chosen with a trailing slash comes back without it.
    messages->queueChoice(projekte + "/");
    EXPECT_EQ(GETPFAD("Bitte Verzeichnis wählen"), projekte);
    messages->queueChoice(QString("/"));
    EXPECT_EQ(GETPFAD("Bitte Verzeichnis wählen"), "/") << "the root keeps its separator";
    // Nothing is queued for this call, and GETPFAD answers empty as for a cancel.
    EXPECT_EQ(GETPFAD("Bitte Verzeichnis wählen"), "") << "cancelled";
    // A chosen path that does not exist is refused with an empty answer.
    messages->queueChoice(QDir(dir.path()).filePath("gibt/es/nicht"));
    EXPECT_EQ(GETPFAD("Bitte Verzeichnis wählen"), "") << "not a folder";
    // All four calls opened the chooser, the cancelled one included. Each asks for a folder with
    // the caption given and no parent.
    ASSERT_EQ(messages->choosers().size(), 4);
    EXPECT_EQ(messages->choosers().first().caption, "Bitte Verzeichnis wählen");
    EXPECT_EQ(messages->choosers().first().kind, ChooserKind::Folder);
    EXPECT_EQ(messages->choosers().first().parent, nullptr);

    MYSELDIR chooser;
    // PFADNAME is empty until SHOW has run.
    EXPECT_EQ(chooser.PFADNAME(), "") << "before the first SHOW";
}

// The chooser opens where the caller suggests: at that folder, or at the
// nearest folder above it when it does not exist yet.
TEST(GETPFAD, OpensAtTheSuggestedFolderOrTheNearestOneAboveIt) {
    ScopedScriptedMessages messages;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Projekte/Nordstadt"));
    const QString projekte = QDir(dir.path()).filePath("Projekte");
    // The start is the suggestion without its trailing slash, or else the nearest existing folder
    // above it. For B-Plan 12-3/CAD, which does not exist, that is Projekte. An empty suggestion
    // gives an empty start.
    const struct {
        QString suggested;
        QString start;
    } cases[] = {
        {projekte + "/Nordstadt", projekte + "/Nordstadt"},
        {projekte + "/Nordstadt/", projekte + "/Nordstadt"},
        {projekte + "/B-Plan 12-3/CAD", projekte},
        {"", ""},
    };
    for (const auto& c : cases) {
        GETPFAD("Bitte Verzeichnis wählen", c.suggested);
        // The start is read from the last request the scripted chooser recorded.
        EXPECT_EQ(messages->choosers().last().start, c.start) << c.suggested.toStdString();
    }
}

TEST(MYTABCONTROL, RemembersPagesAndNamesInAppendOrder) {
    MYTABCONTROL tabs;
    auto* art = new QWidget;
    auto* layer = new QWidget;
    // APPENDTAB answers false for a null page but still records its name and a null entry. ATABS
    // and ANAMESYM thus keep all three in append order, while Qt shows only two tabs.
    EXPECT_TRUE(tabs.APPENDTAB("ART", "Art", art, 0));
    EXPECT_TRUE(tabs.APPENDTAB("LAYER", "Layer", layer));
    EXPECT_FALSE(tabs.APPENDTAB("LEER", "Leer", nullptr));
    EXPECT_EQ(tabs.ATABS(), (QList<QWidget*>{art, layer, nullptr}));
    EXPECT_EQ(tabs.ANAMESYM(), QStringList({"ART", "LAYER", "LEER"}));
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(1), "Layer");
}

// At its preferred size the control shows every tab; made narrower, its
// tabs scroll and it keeps the small width its pages allow.
TEST(MYTABCONTROL, PrefersRoomForEveryTabButShrinksToItsPages) {
    MYTABCONTROL tabs;
    for (const char* caption :
         {"Topologie", "flächenhaft", "linear", "Symbol", "Schraffur", "Randsignaturen",
          "versetzte Polylinien", "breite/schmale Darst.", "Randsign. mit Polylinie", "Layer", "Info"}) {
        // Eleven captions, several of them long, make the full bar much wider than the pages need.
        tabs.APPENDTAB(QString::fromUtf8(caption), QString::fromUtf8(caption), new QWidget);
    }
    // At its size hint every tab's rectangle lies within the bar.
    tabs.resize(tabs.sizeHint());
    tabs.show();
    QCoreApplication::processEvents();
    const QTabBar* bar = tabs.tabBar();
    for (int tab = 0; tab < bar->count(); ++tab) {
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab))) << tab;
    }
    // Scroll buttons are on, which lets the minimum width stay under half the preferred width.
    EXPECT_TRUE(tabs.usesScrollButtons());
    EXPECT_LT(tabs.minimumSizeHint().width(), tabs.sizeHint().width() / 2);
}

// As in a property sheet: the tabs, the fields of each page, then the
// buttons of the window, also when the pages come after the buttons.
TEST(MYTABCONTROL, TheTabKeyVisitsThePagesBeforeTheButtonsBelow) {
    QWidget window;
    // The buttons are created after the tab control and the pages are added after the buttons. The
    // chain therefore shows that the pages still come before the buttons.
    auto* tabs = new MYTABCONTROL(&window);
    tabs->setObjectName(QStringLiteral("TABS"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("PBOK"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &window);
    cancel->setObjectName(QStringLiteral("PBABBRUCH"));
    for (const char* name : {"EINS", "ZWEI"}) {
        auto* page = new QWidget;
        for (const char* field : {"A", "B"}) {
            (new QLineEdit(page))->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(field));
        }
        tabs->APPENDTAB(QString::fromLatin1(name), QString::fromLatin1(name), page);
    }
    QStringList chain;
    // The walk goes once round the window's focus chain and keeps only line edits and direct
    // children, leaving out the tab control's inner widgets.
    for (QWidget* widget = window.nextInFocusChain(); widget != &window;
         widget = widget->nextInFocusChain()) {
        if (qobject_cast<QLineEdit*>(widget) != nullptr || widget->parentWidget() == &window) {
            chain << widget->objectName();
        }
    }
    EXPECT_EQ(chain, (QStringList{"TABS", "EINSA", "EINSB", "ZWEIA", "ZWEIB", "PBOK", "PBABBRUCH"}));
}

TEST(MYTABCONTROL, TabsAreReachedByTheirNames) {
    MYTABCONTROL tabs;
    // An 8 by 8 pixmap gives a non-null icon; the image list's second entry is an empty icon.
    const QIcon red(QPixmap(8, 8));
    tabs.SetImageList({red, QIcon()});
    auto* art = new QWidget;
    auto* layer = new QWidget;
    tabs.APPENDTAB("ART", "Art", art);
    // LEER has no page, so LAYER becomes Qt's tab 1, which is why its tooltip is checked at index
    // 1.
    tabs.APPENDTAB("LEER", "Leer", nullptr);
    tabs.APPENDTAB("LAYER", "Layer", layer);

    EXPECT_TRUE(tabs.SELECTTAB("LAYER"));
    EXPECT_EQ(tabs.CURRENTPAGE(), layer);
    EXPECT_TRUE(tabs.ADDTIPTEXT("LAYER", "Layereinstellungen"));
    EXPECT_EQ(tabs.tabToolTip(1), "Layereinstellungen");
    EXPECT_TRUE(tabs.SETTABIMAGE("ART", 0));
    EXPECT_FALSE(tabs.tabIcon(0).isNull());
    // Index 2 lies past the two-entry image list and is refused.
    EXPECT_FALSE(tabs.SETTABIMAGE("ART", 2));
    // A name without a page of its own reaches no tab.
    for (const char* name : {"LEER", "FEHLT"}) {
        EXPECT_FALSE(tabs.SELECTTAB(name)) << name;
        EXPECT_FALSE(tabs.ADDTIPTEXT(name, "x")) << name;
        EXPECT_FALSE(tabs.SETTABIMAGE(name, 0)) << name;
    }
    // The failed selections leave the current page unchanged.
    EXPECT_EQ(tabs.CURRENTPAGE(), layer);
}

TEST(MyListView, ExtendedStylesAreAddedToThoseAlreadyOn) {
    MyListView list;
    list.ADDEXSTYLE(MyListView::FullRowSelect);
    // Adding adds bits: after FullRowSelect and 49 the set is 49, so 49 already holds
    // FullRowSelect, and adding GridLines later leaves 49 as well.
    list.ADDEXSTYLE(49);
    EXPECT_EQ(list.ExStyle(), 49u);
    // This set also makes the header's sections movable and selects whole rows.
    EXPECT_TRUE(list.DetailsView()->header()->sectionsMovable());
    EXPECT_EQ(list.DetailsView()->selectionBehavior(), QAbstractItemView::SelectRows);
    list.ADDEXSTYLE(MyListView::GridLines);
    EXPECT_EQ(list.ExStyle(), 49u) << "nothing else changes";
}

// The list view with one column and three rows, the middle one selected, as
// it is drawn.
struct DrawnList {
    QImage image;
    QRect selectedCell;   // in the image
    QRect unselectedCell; // the row below it
    // The palette's Mid colour, which the grid test compares with the cell's edge pixels.
    QColor mid;
};

DrawnList drawList(std::uint32_t exStyle) {
    MyListView list;
    list.AddColumn("NAME", "Name", 20);
    for (const char* name : {"plan.dwg", "WWWWWWWW", "text.doc"}) {
        list.AddItem(-1, {{"NAME", name}});
    }
    if (exStyle != 0) {
        list.ADDEXSTYLE(exStyle);
    }
    list.resize(300, 150);
    list.show();
    list.SetCurrentRow(1);
    QTreeView* view = list.DetailsView();
    // The row is also selected through the tree view's selection model, so the grabbed image shows
    // it highlighted.
    view->selectionModel()->select(list.Model()->index(1, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Cell rectangles are in viewport coordinates; this offset moves them into the coordinates of
    // the grabbed list image.
    const QPoint offset = view->viewport()->mapTo(&list, QPoint(0, 0));
    return {list.grab().toImage(), view->visualRect(list.Model()->index(1, 0)).translated(offset),
            view->visualRect(list.Model()->index(2, 0)).translated(offset),
            view->palette().color(QPalette::Mid)};
}

// Pixels inside the cell (away from its edges) that differ from the cell's
// background: the drawn text.
int textPixels(const QImage& image, const QRect& cell) {
    // Insets of 3 and 2 pixels keep grid lines and frames out of the count, and the background is
    // taken from the inset corner.
    const QRect inner = cell.adjusted(3, 2, -3, -2);
    const QRgb background = image.pixel(inner.topLeft());
    int count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            count += image.pixel(x, y) != background ? 1 : 0;
        }
    }
    return count;
}

TEST(MyListView, SelectedRowTextStaysVisibleWithEveryStyle) {
    // More than 20 differing pixels means the text shows against its background, both in the
    // selected row and in the row below it.
    for (const std::uint32_t style : {0u, MyListView::FullRowSelect, MyListView::GridLines, 49u}) {
        const DrawnList drawn = drawList(style);
        EXPECT_GT(textPixels(drawn.image, drawn.selectedCell), 20) << "style " << style;
        EXPECT_GT(textPixels(drawn.image, drawn.unselectedCell), 20) << "style " << style;
    }
}

TEST(MyListView, GridLinesAreDrawnOnlyWhenAsked) {
    for (const std::uint32_t style : {0u, 49u}) {
        const DrawnList drawn = drawList(style);
        const QRect cell = drawn.unselectedCell;
        // With grid lines the cell's bottom and right edge pixels take the Mid colour; without
        // them they must not.
        const QRgb bottom = drawn.image.pixel(cell.center().x(), cell.bottom());
        const QRgb right = drawn.image.pixel(cell.right(), cell.center().y());
        const bool grid = style != 0;
        EXPECT_EQ(bottom == drawn.mid.rgb(), grid) << "style " << style;
        EXPECT_EQ(right == drawn.mid.rgb(), grid) << "style " << style;
    }
}

TEST(MyListView, ColumnsItemsCaptionsAndViews) {
    MyListView list;
    list.AddColumn("NAME", "Name", 20);
    list.AddColumn("GROESSE", "Größe", 8, Qt::AlignRight);
    // AddItem answers the row index. Field names match regardless of case, so name fills NAME; a
    // number comes back as text and a field left out reads as an empty string.
    EXPECT_EQ(list.AddItem(0, {{"name", "plan.dwg"}, {"GROESSE", 1024}}), 0);
    EXPECT_EQ(list.AddItem(1, {{"NAME", "text.doc"}}), 1);
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.ItemText(0, "GROESSE"), "1024");
    EXPECT_EQ(list.ItemText(1, "GROESSE"), "");

    // SaveCaption keeps the captions so that RestoreCaption undoes the later change.
    list.SaveCaption();
    list.SetColumnCaption(0, "Zeichnung");
    EXPECT_EQ(list.ColumnCaption(0), "Zeichnung");
    list.RestoreCaption();
    EXPECT_EQ(list.ColumnCaption(0), "Name");

    list.ViewAs(MyListView::LargeIconView);
    EXPECT_EQ(list.CurrentView(), MyListView::LargeIconView);
    EXPECT_EQ(list.IconView()->viewMode(), QListView::IconMode);
    list.ViewAs(MyListView::ReportView);
    list.AutoSize();
    // DeleteAll removes the items but keeps both columns.
    list.DeleteAll();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.ColumnCount(), 2);
}

} // namespace

} // namespace tessarin::fennick
