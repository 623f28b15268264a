// The file-list pages over real folders: what a mask lists, the view and
// mask remembered per page name in the registry, opening, deleting after
// asking, a list that follows the folder, and a new file's program.
#include "fennick/menu_items.h"
#include "fennick/registry_functions.h"
#include "project_test_support.h"
#include "projects/pm_tab.h"
#include "projects/shared/file_list_settings.h"

#include <QItemSelectionModel>
#include <QThread>

namespace tessarin::projects::testing {
namespace {

// This key holds the chosen view button's name (for example "RB_DETAIL") per page name.
const QString viewKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Ansicht");
// This key holds the chosen mask per page name. FileListTest and the explorer's folder lists read
// the same values.
const QString typeKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Dateityp");

// The fixture is a "Texte" folder holding four files with mixed-case extensions and one subfolder,
// "Anlagen".
class FileListTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // The trailing '/' lets file names be appended directly. The expected message texts are
        // built from folder_ in the same way.
        folder_ = path(QStringLiteral("Texte")) + u'/';
        QDir().mkpath(folder_ + QStringLiteral("Anlagen"));
        for (const char* name : {"Bericht.DOC", "begründung.doc", "Protokoll.txt", "Karte.TIF"}) {
            writeFile(folder_ + QString::fromUtf8(name));
        }
    }
    // A page as the project window makes it.
    std::unique_ptr<PM_TAB> makePage(const QString& mask = QStringLiteral("*.DOC")) {
        auto page = std::make_unique<PM_TAB>();
        page->setTYP(mask);
        page->setPFAD(folder_);
        page->CREATELISTVIEWCOLUMNS();
        page->CREATELISTVIEWITEMS();
        page->setNAME(QStringLiteral("Texte"));
        return page;
    }
    // This returns the NAME column of every row in display order.
    static QStringList listed(const PM_TAB& page) {
        QStringList names;
        for (int row = 0; row < page.List()->ItemCount(); ++row) {
            names << page.List()->ItemText(row, QStringLiteral("NAME"));
        }
        return names;
    }
    // This makes the row named name current. If no row matches, the current row is left as it was.
    static void highlight(PM_TAB& page, const QString& name) {
        for (int row = 0; row < page.List()->ItemCount(); ++row) {
            if (page.List()->ItemText(row, QStringLiteral("NAME")) == name) {
                page.List()->SetCurrentRow(row);
            }
        }
    }

    QString folder_;
};

// Matching ignores case, so "*.DOC" finds both ".DOC" and ".doc". The order also ignores case,
// which puts "begründung" before "Bericht".
TEST_F(FileListTest, AMaskListsItsFilesWithoutRegardToCase) {
    const struct {
        const char* mask;
        QStringList names;
    } cases[] = {
        {"*.DOC", {"begründung.doc", "Bericht.DOC"}},
        {"*.tif", {"Karte.TIF"}},
        {"*.WK?", {}},
        {"*.*", {"Anlagen", "begründung.doc", "Bericht.DOC", "Karte.TIF", "Protokoll.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto page = makePage(QString::fromLatin1(c.mask));
        EXPECT_EQ(listed(*page), c.names);
    }
    const auto page = makePage();
    EXPECT_EQ(page->List()->ItemText(1, QStringLiteral("GROESSE")), QStringLiteral("1"));
    // The type choice offers 34 masks and starts on the mask the page was made with.
    EXPECT_EQ(page->TypeChoice()->count(), 34);
    EXPECT_EQ(page->TypeChoice()->currentText(), QStringLiteral("*.DOC"));
    EXPECT_EQ(page->RBG_ANSICHT(), QStringLiteral("1"));
    // Opening needs a highlighted row, and none is highlighted yet.
    EXPECT_FALSE(page->OpenButton()->isEnabled());

    // A folder that does not exist lists nothing.
    page->setPFAD(path(QStringLiteral("fehlt/")));
    // Items must be re-listed after setPFAD. A missing folder then leaves the list empty without
    // any box.
    page->CREATELISTVIEWITEMS();
    EXPECT_TRUE(listed(*page).isEmpty());
}

// The stored values are read when the page is shown. An unknown view falls back to large icons. A
// blank type falls back to "*.*". The view name is matched without regard to case.
TEST_F(FileListTest, ShowingThePageRestoresViewAndMaskOfItsName) {
    const struct {
        const char* view; // nullptr: no value stored
        const char* type;
        fennick::MyListView::View shownView;
        const char* mask;
        const char* chosen; // the file-type choice's text
    } cases[] = {
        {nullptr, nullptr, fennick::MyListView::LargeIconView, "*.*", "*.*"},
        {"rb_detail", "  ", fennick::MyListView::ReportView, "*.*", "*.*"},
        {"RB_LISTE", "*.TIF", fennick::MyListView::ListView, "*.TIF", "*.TIF"},
        {"Quatsch", "*.xyz", fennick::MyListView::LargeIconView, "*.xyz", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // The cases run in order and nothing is ever deleted. The first case, with nothing stored,
        // must therefore come first.
        if (c.view != nullptr) {
            fennick::RegistryWrite(fennick::CU, viewKey, QStringLiteral("Texte"),
                                   QString::fromLatin1(c.view));
            fennick::RegistryWrite(fennick::CU, typeKey, QStringLiteral("Texte"),
                                   QString::fromLatin1(c.type));
        }
        const auto page = makePage();
        page->show();
        EXPECT_EQ(page->List()->CurrentView(), c.shownView);
        EXPECT_EQ(page->TYP(), QString::fromLatin1(c.mask));
        EXPECT_EQ(page->TypeChoice()->currentText(), QString::fromLatin1(c.chosen));
    }
    // The stored mask lists, even one that is not offered.
    writeFile(folder_ + QStringLiteral("plan.XYZ"));
    const auto page = makePage();
    page->show();
    EXPECT_EQ(listed(*page), QStringList{QStringLiteral("plan.XYZ")});
}

TEST_F(FileListTest, ViewButtonsAndTheMaskChoiceAreRememberedPerPageName) {
    const auto page = makePage();
    page->show();
    // Clicking a view button stores that button's name under the page's name.
    page->ViewButton(QStringLiteral("RB_DETAIL"))->click();
    EXPECT_EQ(page->List()->CurrentView(), fennick::MyListView::ReportView);
    EXPECT_EQ(fennick::RegistryReadString(fennick::CU, viewKey, QStringLiteral("Texte")),
              QStringLiteral("RB_DETAIL"));
    // The context menu's views store nothing.
    page->VIEWSMALLICONS();
    // The context menu's small-icons view sets the group to "2" but leaves the stored "RB_DETAIL"
    // as it was.
    EXPECT_EQ(page->RBG_ANSICHT(), QStringLiteral("2"));
    EXPECT_EQ(fennick::RegistryReadString(fennick::CU, viewKey, QStringLiteral("Texte")),
              QStringLiteral("RB_DETAIL"));

    QComboBox* choice = page->TypeChoice();
    choice->setCurrentIndex(choice->findText(QStringLiteral("*.TXT")));
    // setCurrentIndex does not emit activated, which QComboBox emits only for user choices. It is
    // emitted here so the choice is stored and applied.
    emit choice->activated(choice->currentIndex());
    EXPECT_EQ(fennick::RegistryReadString(fennick::CU, typeKey, QStringLiteral("Texte")),
              QStringLiteral("*.TXT"));
    EXPECT_EQ(listed(*page), QStringList{QStringLiteral("Protokoll.txt")});

    // Another page of the same name, as in another project, takes both.
    const auto other = makePage();
    other->show();
    EXPECT_EQ(other->List()->CurrentView(), fennick::MyListView::ReportView);
    EXPECT_EQ(listed(*other), QStringList{QStringLiteral("Protokoll.txt")});
}

TEST_F(FileListTest, TheContextMenuSendsItsCommandsToThePage) {
    const auto page = makePage();
    QMenu* menu = page->List()->ContextMenu();
    ASSERT_NE(menu, nullptr);
    // This finds a menu action by its command name and returns nullptr when none matches.
    const auto item = [menu](const QString& command) -> QAction* {
        for (const fennick::MenuItem& entry : fennick::MenuItems(menu)) {
            if (fennick::NameSym(entry.item) == command) {
                return entry.item;
            }
        }
        return nullptr;
    };
    const struct {
        const char* command;
        int id;
        const char* caption;
    } items[] = {
        {"PB_BEARBEITEN", 16505, "&Bearbeiten"},
        {"PB_NEU", 16507, "&Neu..."},
        {"PB_LOESCHEN", 16509, "&Löschen..."},
        {"VIEWICONS", 16512, "&Große Symbole"},
        {"VIEWSMALLICONS", 16513, "&Kleine Symbole"},
        {"VIEWLIST", 16514, "&Liste"},
        {"VIEWDETAIL", 16515, "&Details"},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.command);
        QAction* action = item(QString::fromLatin1(c.command));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(fennick::MenuItemId(action), c.id);
        // The '&' in each caption marks the mnemonic letter.
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
    }
    item(QStringLiteral("VIEWDETAIL"))->trigger();
    EXPECT_EQ(page->List()->CurrentView(), fennick::MyListView::ReportView);
    highlight(*page, QStringLiteral("Bericht.DOC"));
    // The edit command uses the highlighted row, so one file reaches recorder_.
    item(QStringLiteral("PB_BEARBEITEN"))->trigger();
    EXPECT_EQ(recorder_.opened.size(), 1);
}

TEST_F(FileListTest, OpeningGoesToTheDesktopAndAFailureIsShown) {
    const auto page = makePage();
    highlight(*page, QStringLiteral("Bericht.DOC"));
    EXPECT_TRUE(page->OpenButton()->isEnabled());
    // recorder_ collects each URL handed over for opening. Its local path is the folder plus the
    // file name.
    page->PB_BEARBEITEN();
    ASSERT_EQ(recorder_.opened.size(), 1);
    EXPECT_EQ(recorder_.opened.first().toLocalFile(), folder_ + QStringLiteral("Bericht.DOC"));

    // A start file goes first, once, found without regard to case.
    page->setSTARTDATEI(QStringLiteral("BEGRÜNDUNG.DOC"));
    page->PB_BEARBEITEN();
    page->PB_BEARBEITEN();
    ASSERT_EQ(recorder_.opened.size(), 3);
    EXPECT_EQ(recorder_.opened.at(1).toLocalFile(), folder_ + QStringLiteral("begründung.doc"));
    EXPECT_EQ(recorder_.opened.at(2).toLocalFile(), folder_ + QStringLiteral("Bericht.DOC"));
    EXPECT_TRUE(messages_->boxes().isEmpty());

    // Names that are no file of the folder are not opened.
    for (const char* name : {"Fehlt.doc", "../Texte/Bericht.DOC"}) {
        page->setSTARTDATEI(QString::fromLatin1(name));
        page->PB_BEARBEITEN();
    }
    EXPECT_EQ(recorder_.opened.size(), 3);
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Datei öffnen"));
    EXPECT_EQ(messages_->boxes().first().text,
              QStringLiteral("Die Datei\r\n%1Fehlt.doc\r\nkann nicht geöffnet werden.").arg(folder_));
}

// Deleting asks first and defaults to No. It acts only while a row is still selected. A failed
// erase gets a warning of its own.
TEST_F(FileListTest, DeletingAsksAboutTheHighlightedFile) {
    const auto page = makePage(QStringLiteral("*.*"));
    // Nothing highlighted: nothing asked.
    page->PB_LOESCHEN();
    EXPECT_TRUE(messages_->boxes().isEmpty());

    highlight(*page, QStringLiteral("Bericht.DOC"));
    messages_->queueAnswer(QMessageBox::No);
    page->PB_LOESCHEN();
    ASSERT_EQ(messages_->boxes().size(), 1);
    const gui::MessageBoxRequest& box = messages_->boxes().first();
    EXPECT_EQ(box.caption, QStringLiteral("Datei löschen"));
    EXPECT_EQ(box.text,
              QStringLiteral("Wollen Sie die Datei\r\n%1Bericht.DOC\r\nwirklich löschen?").arg(folder_));
    EXPECT_EQ(box.defaultButton, QMessageBox::No);
    // The answer No leaves the file in place.
    EXPECT_TRUE(QFile::exists(folder_ + QStringLiteral("Bericht.DOC")));

    messages_->queueAnswer(QMessageBox::Yes);
    page->PB_LOESCHEN();
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("Bericht.DOC")));
    // After a deletion the list is rebuilt, so the name disappears from it.
    EXPECT_FALSE(listed(*page).contains(QStringLiteral("Bericht.DOC")));
    EXPECT_EQ(messages_->boxes().size(), 2);

    // Once the highlight is gone, the file clicked before is not deleted.
    highlight(*page, QStringLiteral("Karte.TIF"));
    // Clearing the selection, not the current row, is what disables the buttons. PB_LOESCHEN then
    // asks nothing.
    page->List()->DetailsView()->selectionModel()->clearSelection();
    EXPECT_FALSE(page->OpenButton()->isEnabled());
    page->PB_LOESCHEN();
    EXPECT_EQ(messages_->boxes().size(), 2);

    // An erase that fails says so.
    highlight(*page, QStringLiteral("Anlagen"));
    messages_->queueAnswer(QMessageBox::Yes);
    page->PB_LOESCHEN();
    ASSERT_EQ(messages_->boxes().size(), 4);
    EXPECT_EQ(messages_->boxes().last().kind, gui::BoxKind::Warning);
    EXPECT_TRUE(messages_->boxes().last().text.contains(QStringLiteral("konnte nicht gelöscht werden")));
    EXPECT_TRUE(QFileInfo(folder_ + QStringLiteral("Anlagen")).isDir());
}

TEST_F(FileListTest, TheListFollowsTheFolderWhileThePageIsShown) {
    // The mask is stored before the page is shown so that the restored mask is "*.DOC".
    fennick::RegistryWrite(fennick::CU, typeKey, QStringLiteral("Texte"), QStringLiteral("*.DOC"));
    const auto page = makePage();
    page->show();
    // Events pending from show are handled before the folder changes.
    QCoreApplication::processEvents();
    writeFile(folder_ + QStringLiteral("Neu.doc"));
    QFile::remove(folder_ + QStringLiteral("Bericht.DOC"));
    // However long a busy machine takes: the test's time limit bounds the wait.
    while (listed(*page) != QStringList{"begründung.doc", "Neu.doc"}) {
        // Each turn handles events for at most 20 ms and then sleeps. This gives the folder change
        // time to arrive and rebuild the list.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    // The new file is listed and the removed one has disappeared. The order ignores case.
    EXPECT_EQ(listed(*page), (QStringList{"begründung.doc", "Neu.doc"}));
}

} // namespace
} // namespace tessarin::projects::testing
