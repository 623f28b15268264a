// The project window over a real project table in a temporary
// installation, opened in the base's fake main window as the main window
// opens it: the order in which opening a project does its work, the page
// chosen by name, the active project, closing and a project that is not in
// the table.
#include "base/project_window_seam.h"
#include "dde/project_service_name.h"
#include "dde/projekt_dde_server.h"
#include "gui/window_placement.h"
#include "ipc/dde_client.h"
#include "project_test_support.h"
#include "projects/drawings/db_zeichn.h"
#include "projects/drawings/tab_zeichn.h"
#include "projects/pm_tab.h"
#include "projects/tab_info.h"
#include "projects/wdtapm.h"
#include "testing/widget_assertions.h"
#include "win/upper_name.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTreeView>

namespace tessarin::projects::testing {
namespace {

// The main window of a first start: the smallest the program makes it.
const QRect firstStartMainWindow(0, 0, 640, 480);

class ProjectWindowTest : public ProjectTest {
protected:
    WDTAPM* open(const QString& name, const QString& page = QString(), const QString& file = QString()) {
        return qobject_cast<WDTAPM*>(mainWindow().DATEIPROJEKTBEARBEITEN(name, page, file));
    }
    QString currentPage(WDTAPM* window) const {
        const int index = window->Tabs()->currentIndex();
        return window->Tabs()->ANAMESYM().value(index);
    }
};

TEST_F(ProjectWindowTest, OpeningOpensTheStartFileBeforeTheProjectIsServedAndRegistered) {
    addProject(QStringLiteral("Nordstadt"));
    writeFile(projectFolder(QStringLiteral("Nordstadt"), QStringLiteral("R_PFAD")) +
              QStringLiteral("Luftbild.tif"));
    QStringList statusWhenOpened;
    bool registeredWhenOpened = true;
    recorder_.whenOpened = [&] {
        statusWhenOpened = mainWindow().statusTexts;
        registeredWhenOpened = !mainWindow().projects.isEmpty();
    };

    WDTAPM* window =
        open(QStringLiteral("Nordstadt"), QStringLiteral("Raster"), QStringLiteral("luftbild.TIF"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(recorder_.opened.size(), 1);
    EXPECT_EQ(recorder_.opened.first().toLocalFile(),
              projectFolder(QStringLiteral("Nordstadt"), QStringLiteral("R_PFAD")) +
                  QStringLiteral("Luftbild.tif"));
    EXPECT_FALSE(statusWhenOpened.contains(QStringLiteral("NORDSTADT: DDE-Informationen erstellt!")));
    EXPECT_TRUE(mainWindow().statusTexts.contains(QStringLiteral("NORDSTADT: DDE-Informationen erstellt!")));
    EXPECT_FALSE(registeredWhenOpened);

    EXPECT_EQ(currentPage(window), QStringLiteral("RASTER"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nordstadt"));
    EXPECT_EQ(window->TESTSTRING(), QStringLiteral("Ich bin das Projekt Nordstadt"));
    EXPECT_EQ(window->T_PFAD(), projectFolder(QStringLiteral("Nordstadt"), QStringLiteral("T_PFAD")));
    EXPECT_FALSE(window->LDWGSTART());
    EXPECT_EQ(mainWindow().AKTIVESPROJEKT(), QStringLiteral("Nordstadt"));
    EXPECT_EQ(mainWindow().ACTIVEDOCUMENTNAME(), QStringLiteral("NORDSTADT"));
    // Registered for automation clients, which reach the object that answers
    // for the window.
    EXPECT_EQ(mainWindow().projects, QList<QWidget*>{window});
    EXPECT_EQ(base::projectDocument(window)->parent(), window);
    EXPECT_TRUE(mainWindow().ISOPENPROJEKT(QStringLiteral("nordstadt")));
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("Öffnen von NORDSTADT"),
                                       QStringLiteral("NORDSTADT erfolgreich geöffnet")}));
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

TEST_F(ProjectWindowTest, APageIsChosenByItsNameWithoutRegardToCase) {
    addProject(QStringLiteral("Süd"));
    writeFile(projectFolder(QStringLiteral("Süd"), QStringLiteral("T_PFAD")) + QStringLiteral("Bericht.doc"));
    const struct {
        const char* page;
        const char* file;
        const char* selected;
        bool opened;
    } cases[] = {
        {"", "", "TAB_INFO", false},
        {"texte", "Bericht.doc", "TEXTE", true},
        {"ZeIcHnUnGeN", "", "ZEICHNUNGEN", false},
        {"Multimedia", "", "MULTIMEDIA", false},
        // A name that matches no page: the information page, and no file.
        {"Unbekannt", "Bericht.doc", "TAB_INFO", false},
        // The information page takes no file.
        {"tab_info", "Bericht.doc", "TAB_INFO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        recorder_.opened.clear();
        WDTAPM* window = open(QStringLiteral("Süd"), QString::fromUtf8(c.page), QString::fromUtf8(c.file));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(currentPage(window), QString::fromUtf8(c.selected));
        EXPECT_EQ(recorder_.opened.size(), c.opened ? 1 : 0);
        window->close();
        EXPECT_FALSE(mainWindow().ISOPENPROJEKT(QStringLiteral("Süd")));
    }
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

TEST_F(ProjectWindowTest, TheTabsCarryTheirCaptionsImagesAndTips) {
    addProject(QStringLiteral("Nord"));
    WDTAPM* window = open(QStringLiteral("Nord"));
    ASSERT_NE(window, nullptr);
    const QStringList names{"TAB_INFO", "ZEICHNUNGEN", "RASTER",    "SACHDATEN",
                            "TEXTE",    "TABELLEN",    "MULTIMEDIA"};
    EXPECT_EQ(window->Tabs()->ANAMESYM(), names);
    const QStringList captions{"&Projektinformationen",
                               "&Zeichnungen",
                               "&Rasterdaten",
                               "Sachdaten",
                               "&Texte",
                               "Tabellen",
                               "Multimedia"};
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(window->Tabs()->tabText(i), captions.at(i));
        EXPECT_EQ(window->Tabs()->tabIcon(i).isNull(), i == 0) << i;
    }
    EXPECT_EQ(window->Tabs()->tabToolTip(0), QStringLiteral("Projektinformationen"));
    EXPECT_EQ(window->Tabs()->tabToolTip(2),
              QStringLiteral("Liste der zum Projekt existierenden Rasterdateien"));
    // The raster page's items show the raster picture, like its tab.
    auto* raster = qobject_cast<PM_TAB*>(window->Page(QStringLiteral("RASTER")));
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->NAME(), QStringLiteral("Rasterdaten"));
    EXPECT_EQ(raster->PFAD(), window->R_PFAD());
    EXPECT_EQ(qobject_cast<PM_TAB*>(window->Page(QStringLiteral("TEXTE")))->NAME(), QStringLiteral("Texte"));
}

// Each page of a project window in the main window of a first start, with
// a file or two in the folders.
TEST_F(ProjectWindowTest, EveryPageShowsItsControlsWhole) {
    addProject(QStringLiteral("Nordstadt"), QStringLiteral("Bebauungsplan Nordstadt, 2. Änderung"));
    writeFile(projectFolder(QStringLiteral("Nordstadt"), QStringLiteral("R_PFAD")) +
              QStringLiteral("Luftbild.tif"));
    writeFile(projectFolder(QStringLiteral("Nordstadt"), QStringLiteral("T_PFAD")) +
                  QStringLiteral("Begründung.doc"),
              QByteArray(2048, 'x'));
    writeFile(projectFolder(QStringLiteral("Nordstadt"), QStringLiteral("K_PFAD")) +
              QStringLiteral("Flächen.xls"));
    mainWindow().setGeometry(firstStartMainWindow);
    mainWindow().show();
    WDTAPM* window = open(QStringLiteral("Nordstadt"));
    ASSERT_NE(window, nullptr);
    for (int tab = 0; tab < window->Tabs()->count(); ++tab) {
        window->Tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        const QString page = window->Tabs()->ANAMESYM().value(tab).toLower();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window)) << page.toStdString();
        tessarin::testing::saveScreenshot(*window, QStringLiteral("projekt_") + page);
        // Made as small as its layout allows.
        QWidget* frame = window->parentWidget() != nullptr ? window->parentWidget() : window;
        const QSize before = frame->size();
        frame->resize(frame->minimumSizeHint());
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window)) << "smallest " << page.toStdString();
        // The drawings list keeps room for a name of fifteen characters.
        if (page == QLatin1String("zeichnungen")) {
            const QTreeView* list =
                window->Page(QStringLiteral("ZEICHNUNGEN"))->findChildren<QTreeView*>().value(0);
            ASSERT_NE(list, nullptr);
            EXPECT_GE(list->viewport()->width(), 15 * list->fontMetrics().averageCharWidth());
        }
        tessarin::testing::saveScreenshot(*window, QStringLiteral("projekt_klein_") + page);
        frame->resize(before);
    }
    tessarin::testing::saveScreenshot(mainWindow(), QStringLiteral("projekt_im_hauptfenster"));
}

// The project window opens wholly inside the main window's area with every
// page's controls whole: in the main window of a first start, as small as
// the program makes it (640 x 480), and in one as wide as a common screen,
// where the tab bar shows every tab at once (at 640 pixels the seven
// captions do not fit and the tabs scroll). It closes through its frame.
TEST_F(ProjectWindowTest, OpensWhollyInsideTheMainWindowsArea) {
    addProject(QStringLiteral("Rosenhang"), QStringLiteral("Bebauungsplan Rosenhang"));
    const struct {
        QRect mainWindow;
        bool everyTabInSight;
    } cases[] = {{firstStartMainWindow, false}, {QRect(0, 0, 1600, 960), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainWindow.width());
        mainWindow().setGeometry(c.mainWindow);
        mainWindow().show();
        QCoreApplication::processEvents();
        WDTAPM* window = open(QStringLiteral("Rosenhang"));
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = gui::mdiFrameOf(window);
        ASSERT_NE(frame, nullptr);
        const QRect area = mainWindow().MdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(frame->geometry()))
            << "frame " << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->width()
            << "x" << frame->height() << " in " << area.width() << "x" << area.height();
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Rosenhang"));
        const QTabBar* bar = window->Tabs()->tabBar();
        for (int tab = 0; c.everyTabInSight && tab < bar->count(); ++tab) {
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab)))
                << bar->tabText(tab).toStdString() << " at " << bar->tabRect(tab).right() << " of "
                << bar->width();
        }
        for (int tab = 0; tab < window->Tabs()->count(); ++tab) {
            window->Tabs()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window)) << tab;
        }
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(mainWindow().ISOPENPROJEKT(QStringLiteral("Rosenhang")));
        EXPECT_TRUE(mainWindow().MdiArea()->subWindowList().isEmpty());
    }
}

TEST_F(ProjectWindowTest, AProjectTheTableDoesNotHoldMakesNoWindow) {
    addProject(QStringLiteral("Nordstadt"));
    // The main window looks the project up first; a project that went in between
    // reaches the window itself.
    QWidget* made = base::makeProjectWindow(&mainWindow(), {QStringLiteral("NORD"), QString(), QString()});
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Projekt laden"));
    EXPECT_EQ(messages_->boxes().first().text, QStringLiteral("NORD nicht gefunden!"));
    EXPECT_TRUE(mainWindow().projects.isEmpty());
    EXPECT_TRUE(mainWindow().MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(mainWindow().ACTIVEDOCUMENTNAME(), QString());
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("Öffnen von NORD")});
}

TEST_F(ProjectWindowTest, ActivatingAWindowMakesItsProjectTheActiveOne) {
    addProject(QStringLiteral("Erster Plan"));
    addProject(QStringLiteral("Zweiter Plan"));
    mainWindow().show();
    WDTAPM* first = open(QStringLiteral("Erster Plan"));
    WDTAPM* second = open(QStringLiteral("Zweiter Plan"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mainWindow().ACTIVEDOCUMENTNAME(), QStringLiteral("ZWEITER PLAN"));

    mainWindow().statusTexts.clear();
    mainWindow().MdiArea()->setActiveSubWindow(gui::mdiFrameOf(first));
    EXPECT_EQ(mainWindow().AKTIVESPROJEKT(), QStringLiteral("Erster Plan"));
    EXPECT_EQ(mainWindow().ACTIVEDOCUMENTNAME(), QStringLiteral("ERSTER PLAN"));
    EXPECT_EQ(mainWindow().statusTexts, QStringList{QStringLiteral("Ich setze die Werte für: ERSTER PLAN")});
    EXPECT_TRUE(mainWindow().projects.contains(first));

    // Activating the active window again changes nothing.
    mainWindow().statusTexts.clear();
    mainWindow().MdiArea()->setActiveSubWindow(gui::mdiFrameOf(first));
    EXPECT_TRUE(mainWindow().statusTexts.isEmpty());
}

TEST_F(ProjectWindowTest, OnlyTheLastCloseDisablesShowingTheCadProgram) {
    addProject(QStringLiteral("A"));
    addProject(QStringLiteral("B"));
    WDTAPM* a = open(QStringLiteral("A"));
    WDTAPM* b = open(QStringLiteral("B"));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const QString showCadProgram = QStringLiteral("AUTOCADANZEIGEN");

    a->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(mainWindow().disabledCommands.contains(showCadProgram));
    EXPECT_FALSE(mainWindow().ISOPENPROJEKT(QStringLiteral("A")));
    EXPECT_EQ(mainWindow().MdiArea()->subWindowList().size(), 1);
    // Destruction empties the active document, not the active project.
    EXPECT_EQ(mainWindow().ACTIVEDOCUMENTNAME(), QString());
    EXPECT_EQ(mainWindow().AKTIVESPROJEKT(), QStringLiteral("B"));

    b->close();
    EXPECT_TRUE(mainWindow().disabledCommands.contains(showCadProgram));
    EXPECT_TRUE(mainWindow().projects.isEmpty());
    EXPECT_TRUE(logLines().contains(QStringLiteral("A geschlossen!")));
    EXPECT_TRUE(logLines().contains(QStringLiteral("B geschlossen!")));
}

TEST_F(ProjectWindowTest, SavingAndClosingFromTheInformationPageClosesTheProject) {
    const long recno = addProject(QStringLiteral("Nord"));
    WDTAPM* window = open(QStringLiteral("Nord"));
    ASSERT_NE(window, nullptr);
    QPointer<WDTAPM> watched = window;
    const QString folder = path(QStringLiteral("neu"));
    QDir().mkpath(folder);
    messages_->queueChoice(folder);
    window->InfoPage()->PBSUCHEZ_PFAD();
    messages_->queueAnswer(QMessageBox::Yes);
    messages_->queueAnswer(QMessageBox::Yes);
    window->InfoPage()->PB_CHANGE();
    EXPECT_EQ(storedField(recno, QStringLiteral("Z_PFAD")), folder + u'/');
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(mainWindow().ISOPENPROJEKT(QStringLiteral("Nord")));

    // Opened again, the page lists the new folder.
    window = open(QStringLiteral("Nord"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Z_PFAD(), folder + u'/');
}

TEST_F(ProjectWindowTest, AWindowWhoseSaveWasRefusedAsksBeforeClosing) {
    const long recno = addProject(QStringLiteral("Nord"));
    WDTAPM* window = open(QStringLiteral("Nord"));
    ASSERT_NE(window, nullptr);
    tables::PM_DB other;
    ASSERT_TRUE(other.GoTo(recno));
    ASSERT_TRUE(other.RLock(recno));
    window->InfoPage()->InfoEdit()->setPlainText(QStringLiteral("Neue Beschreibung"));
    window->InfoPage()->PB_CHANGEINFO();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Änderungen speichern"));

    messages_->queueAnswer(QMessageBox::No);
    window->close();
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(messages_->boxes().last().caption, QStringLiteral("Projektänderungen"));
    EXPECT_TRUE(mainWindow().ISOPENPROJEKT(QStringLiteral("Nord")));
    EXPECT_EQ(window->InfoPage()->InfoEdit()->toPlainText(), QStringLiteral("Neue Beschreibung"));

    other.Unlock(recno);
    window->InfoPage()->PB_CHANGEINFO();
    EXPECT_EQ(storedField(recno, QStringLiteral("INFO")), QStringLiteral("Neue Beschreibung"));
    window->close();
    EXPECT_EQ(messages_->boxes().size(), 2);
    EXPECT_FALSE(mainWindow().ISOPENPROJEKT(QStringLiteral("Nord")));
}

// A description typed and not saved: closing the window (Ctrl+F4 closes it)
// asks as the designation editor asks. Cancel keeps the window with the
// text and the table as it was, No drops the text, Yes saves it as
// "Sp&eichern" does; the table never gets what the user did not save.
TEST_F(ProjectWindowTest, ClosingWithAnUnsavedDescriptionAsksFirst) {
    const long recno = addProject(QStringLiteral("Nord"), QStringLiteral("alt"));
    const struct {
        QMessageBox::StandardButton answer;
        bool staysOpen;
        const char* stored;
    } cases[] = {
        {QMessageBox::Cancel, true, "alt"},
        {QMessageBox::No, false, "alt"},
        {QMessageBox::Yes, false, "Neue Beschreibung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        messages_->clear();
        QPointer<WDTAPM> window = open(QStringLiteral("Nord"));
        ASSERT_NE(window, nullptr);
        window->InfoPage()->InfoEdit()->setPlainText(QStringLiteral("Neue Beschreibung"));
        messages_->queueAnswer(c.answer);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Projektänderungen"));
        EXPECT_EQ(messages_->boxes().first().text,
                  QStringLiteral("Soll ich die geänderten Daten speichern?"));
        EXPECT_EQ(messages_->boxes().first().buttons,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(window.isNull(), !c.staysOpen);
        EXPECT_EQ(mainWindow().ISOPENPROJEKT(QStringLiteral("Nord")), c.staysOpen);
        EXPECT_EQ(storedField(recno, QStringLiteral("INFO")), QString::fromUtf8(c.stored));
        if (c.staysOpen) {
            EXPECT_EQ(window->InfoPage()->InfoEdit()->toPlainText(), QStringLiteral("Neue Beschreibung"));
            EXPECT_TRUE(window->InfoPage()->SaveInfoButton()->isEnabled());
            // Dropped at the second close, also from the table's buffer.
            messages_->queueAnswer(QMessageBox::No);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(window.isNull());
            EXPECT_EQ(storedField(recno, QStringLiteral("INFO")), QStringLiteral("alt"));
        }
    }
    // Nothing pending, nothing asked.
    messages_->clear();
    QPointer<WDTAPM> window = open(QStringLiteral("Nord"));
    ASSERT_NE(window, nullptr);
    window->close();
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

// A changed name is saved through the page's own saving: its warning about
// the folders comes, and its No drops the name; the window closes either
// way, without the page's question whether to close it.
TEST_F(ProjectWindowTest, ClosingWithAChangedNameSavesItOnlyAfterThePagesWarning) {
    const long recno = addProject(QStringLiteral("Nord"));
    for (const auto& [warningAnswer, stored] :
         {std::pair{QMessageBox::No, "Nord"}, std::pair{QMessageBox::Yes, "Nordost"}}) {
        SCOPED_TRACE(warningAnswer);
        messages_->clear();
        QPointer<WDTAPM> window = open(QStringLiteral("Nord"));
        ASSERT_NE(window, nullptr);
        QLineEdit* name = window->InfoPage()->NameEdit();
        name->setText(QStringLiteral("Nordost"));
        emit name->textEdited(name->text());
        messages_->queueAnswer(QMessageBox::Yes);
        messages_->queueAnswer(warningAnswer);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(messages_->boxes().size(), 2);
        EXPECT_TRUE(messages_->boxes().last().text.startsWith(
            QStringLiteral("Eine Änderung der Projektverzeichnisse führt möglicherweise dazu")));
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(storedField(recno, QStringLiteral("NAME")), QString::fromUtf8(stored));
    }
}

// A name refused for a letter the table cannot hold stays as typed: it is a
// real edit, and closing asks about it once. Yes tells again what to change
// and keeps the window, without the question about the folders and
// without writing; No closes the window and writes nothing.
TEST_F(ProjectWindowTest, ClosingWithARefusedNameAsksOnceAndWritesNothing) {
    const long recno = addProject(QStringLiteral("Nord"));
    QPointer<WDTAPM> window = open(QStringLiteral("Nord"));
    ASSERT_NE(window, nullptr);
    QLineEdit* name = window->InfoPage()->NameEdit();
    name->setText(QStringLiteral("Łąka Nord"));
    emit name->textEdited(name->text());
    emit name->editingFinished();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().last().caption, QStringLiteral("Eingabe"));

    QCoreApplication::processEvents();
    messages_->queueAnswer(QMessageBox::Yes);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages_->boxes().size(), 3);
    EXPECT_EQ(messages_->boxes().at(1).text, QStringLiteral("Soll ich die geänderten Daten speichern?"));
    EXPECT_EQ(messages_->boxes().at(2).caption, QStringLiteral("Eingabe"));
    EXPECT_TRUE(messages_->boxes().at(2).text.contains(QStringLiteral("„Ł“")));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(name->text(), QStringLiteral("Łąka Nord"));
    EXPECT_TRUE(window->InfoPage()->SaveButton()->isEnabled());

    QCoreApplication::processEvents();
    messages_->queueAnswer(QMessageBox::No);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages_->boxes().size(), 4);
    EXPECT_EQ(messages_->boxes().last().text, QStringLiteral("Soll ich die geänderten Daten speichern?"));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(storedField(recno, QStringLiteral("NAME")), QStringLiteral("Nord"));
}

// A drawing note refused for a letter the table cannot hold stays as typed,
// and closing the window (Ctrl+F4, its close button) asks about it once:
// Abbrechen keeps window and note, Ja tells the refusal again over the
// window and keeps it, Nein closes it; nothing of the note is written. The
// refusal's box belongs to the project window, to which it goes back.
TEST_F(ProjectWindowTest, ClosingWithARefusedDrawingNoteAsksOnceAndWritesNothing) {
    addProject(QStringLiteral("Nord"));
    writeFile(projectFolder(QStringLiteral("Nord"), QStringLiteral("Z_PFAD")) + QStringLiteral("Plan.dwg"));
    const QString typed = QStringLiteral("Baugrenze Ł-förmig");
    const struct {
        QMessageBox::StandardButton answer;
        QStringList captions;
        bool staysOpen;
    } cases[] = {
        {QMessageBox::Cancel, {"Projektänderungen"}, true},
        {QMessageBox::Yes, {"Projektänderungen", "Eingabe"}, true},
        {QMessageBox::No, {"Projektänderungen"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        messages_->clear();
        QPointer<WDTAPM> window = open(QStringLiteral("Nord"), QStringLiteral("Zeichnungen"));
        ASSERT_NE(window, nullptr);
        auto* page = qobject_cast<drawings::TAB_ZEICHN*>(window->Page(QStringLiteral("ZEICHNUNGEN")));
        ASSERT_NE(page, nullptr);
        page->REFRESH();
        ASSERT_EQ(page->List()->ItemCount(), 1);
        page->LISTVIEWMOUSEBUTTONDOWN(0);
        page->Choice(QStringLiteral("RDBGESAMT"))->click();
        ASSERT_FALSE(page->drawings()->Eof());
        page->Note()->setPlainText(typed);
        page->EDITFOCUSCHANGE();
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Eingabe"));
        EXPECT_TRUE(window->isAncestorOf(messages_->boxes().first().parent));

        QCoreApplication::processEvents();
        messages_->clear();
        messages_->queueAnswer(c.answer);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList captions;
        for (const gui::MessageBoxRequest& box : messages_->boxes()) {
            captions << box.caption;
            EXPECT_TRUE(window.isNull() || box.parent == window || window->isAncestorOf(box.parent))
                << box.caption.toStdString();
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(mainWindow().ISOPENPROJEKT(QStringLiteral("Nord")), c.staysOpen);
        ASSERT_EQ(window.isNull(), !c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(page->Note()->toPlainText(), typed);
            messages_->queueAnswer(QMessageBox::No);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(window.isNull());
        }
        drawings::dbZeichn table;
        for (bool more = table.GoTop(); more && !table.Eof(); more = table.Skip()) {
            EXPECT_EQ(table.FieldGetTrim("ZINFO").toString(), QString());
        }
    }
}

// Name and folders saved on the information page tell the main window
// that the project list changed, as the wizard and the deletion do, so that
// the explorer and the recent projects follow; a save that did not happen
// tells it nothing.
TEST_F(ProjectWindowTest, ASavedRenameTellsTheMainWindowThatTheProjectListChanged) {
    addProject(QStringLiteral("Sued"));
    const long recno = addProject(QStringLiteral("Maßnahme µ 2"));
    const struct {
        const char* name;
        QMessageBox::StandardButton warningAnswer;
        const char* stored;
    } cases[] = {
        {"Maßnahme µ 3", QMessageBox::No, "Maßnahme µ 2"},
        {"Süd", QMessageBox::Yes, "Maßnahme µ 2"}, // the key of "Sued"
        {"Maßnahme µ 3", QMessageBox::Yes, "Maßnahme µ 3"},
    };
    WDTAPM* window = open(QStringLiteral("Maßnahme µ 2"));
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow().setPROJEKTCHANGED(false);
        messages_->clear();
        QLineEdit* name = window->InfoPage()->NameEdit();
        name->setText(QString::fromUtf8(c.name));
        emit name->textEdited(name->text());
        messages_->queueAnswer(c.warningAnswer);
        messages_->queueAnswer(QMessageBox::No); // a refusal's Ok, or the close question
        window->InfoPage()->PB_CHANGE();
        EXPECT_EQ(storedField(recno, QStringLiteral("NAME")), QString::fromUtf8(c.stored));
        EXPECT_EQ(mainWindow().PROJEKTCHANGED(), QString::fromUtf8(c.stored) == QString::fromUtf8(c.name));
    }
}

// A saved rename is the window's new name at once: its caption, the main
// window's records of it, and the DDE service through which the CAD side
// reaches the project, which moves to the new key (the old one is free at
// once) or stays where the key stays, however long the new name.
TEST_F(ProjectWindowTest, ASavedRenameMovesTheWindowAndItsServiceToTheNewName) {
    // Names of this test program's own: other tests serve on the same bus.
    const QString number = QString::number(QCoreApplication::applicationPid());
    const QString first = QStringLiteral("Nord Feld ") + number;
    addProject(first);
    WDTAPM* window = open(first);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->DdeServer() != nullptr && window->DdeServer()->isRegistered());
    const struct {
        QString name;
        bool sameKey;
    } cases[] = {{QStringLiteral("NORD FELD ") + number, true},
                 {QStringLiteral("Nordfeld Süd ") + number, false},
                 // Long enough that its escaped key passes the bus's limit.
                 {QStringLiteral("Nord_Feld. ").repeated(18) + number, false}};
    QString previous = first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QPointer<dde::PROJEKTDDESERVER> before = window->DdeServer();
        QLineEdit* name = window->InfoPage()->NameEdit();
        name->setText(c.name);
        emit name->textEdited(name->text());
        messages_->queueAnswer(QMessageBox::Yes);
        messages_->queueAnswer(QMessageBox::No);
        window->InfoPage()->PB_CHANGE();
        EXPECT_EQ(window->windowTitle(), c.name);
        EXPECT_EQ(mainWindow().openProjects, QStringList{c.name});
        EXPECT_EQ(mainWindow().activeProject, c.name);
        EXPECT_EQ(mainWindow().activeDocument, win::upperName(c.name));
        ASSERT_NE(window->DdeServer(), nullptr);
        EXPECT_EQ(window->DdeServer() == before.data(), c.sameKey);
        EXPECT_TRUE(window->DdeServer()->isRegistered());
        ipc::DdeClient client;
        ASSERT_TRUE(client.connectTo(dde::projectServiceName(c.name), QStringLiteral("SYSTEM")))
            << client.errorText().toStdString();
        EXPECT_EQ(client.request(QStringLiteral("S_PFAD")), projectFolder(first, QStringLiteral("S_PFAD")));
        if (!c.sameKey) {
            EXPECT_FALSE(client.connectTo(dde::projectServiceName(previous), QStringLiteral("SYSTEM")));
            EXPECT_EQ(client.status(), ipc::DdeClient::Status::NoService);
        }
        previous = c.name;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace tessarin::projects::testing
