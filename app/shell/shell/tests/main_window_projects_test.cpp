// The main window's members for projects: the wizard and the one explorer
// its commands open, the project windows it opens in its area, and the
// active document that automation clients reach through it.
#include "base/project_key.h"
#include "base/project_lookup.h"
#include "base/shell_menu.h"
#include "gui/window_placement.h"
#include "project_main_window_fixture.h"
#include "projects/project_automation.h"
#include "projects/project_classes.h"
#include "projects/projekt_explorer.h"
#include "projects/tab_info.h"
#include "projects/wdlg_projekt_loeschen.h"
#include "projects/wdta_projekt_neu.h"
#include "projects/wdtapm.h"
#include "shell/main_window_geometry.h"
#include "shell/my_shell_window.h"
#include "shell/recent_projects.h"
#include "tables/pm_db.h"
#include "testing/widget_assertions.h"
#include "win/upper_name.h"

#include <QApplication>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>

using tessarin::shell::MYSHELLWINDOW;

namespace tessarin::projects {
namespace {

using MainWindowProjectsTest = testing::ProjectsInMainWindowTest;

TEST_F(MainWindowProjectsTest, MainWindowOpensTheWizardWithItsCaption) {
    mainWindow_->DATEIPROJEKTNEU();
    const auto wizards = mainWindow_->findChildren<WDTAPROJEKTNEU*>();
    ASSERT_EQ(wizards.size(), 1);
    EXPECT_EQ(wizards.last()->windowTitle(), QStringLiteral("Kardune Tessarin Projekt-Assistent"));
    EXPECT_TRUE(wizards.last()->isVisible());
    delete wizards.last();
}

// Its explorer command keeps one explorer: a second command focuses the open
// one, with the keys in its tree, also once a dialog borrowed the
// explorer's slot and gave it back; a closed explorer gives way to a new one.
TEST_F(MainWindowProjectsTest, TheExplorerCommandKeepsOneExplorer) {
    addProject({QStringLiteral("Nordstadt"), 1, makeFolder(QStringLiteral("Nordstadt/CAD")), {}, {}, {}});
    mainWindow_->DATEIPROJEKTEXPLORER();
    QPointer<PROJEKTEXPLORER> explorer = reinterpret_cast<PROJEKTEXPLORER*>(mainWindow_->NPROJEKTLADEN());
    ASSERT_NE(explorer, nullptr);
    mainWindow_->DATEIPROJEKTEXPLORER();
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), explorer->handle());
    EXPECT_EQ(mainWindow_->findChildren<PROJEKTEXPLORER*>().size(), 1);
    // Focused again, the keys are with its tree, where they were.
    EXPECT_EQ(explorer->focusWidget(), explorer->TreeView());
    QPointer<WDLGPROJEKTLOESCHEN> dialog = new WDLGPROJEKTLOESCHEN(mainWindow_.get());
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), reinterpret_cast<qulonglong>(dialog.data()));
    dialog->PB_ABBRUCH();
    delete dialog.data();
    mainWindow_->DATEIPROJEKTEXPLORER();
    EXPECT_EQ(mainWindow_->NPROJEKTLADEN(), explorer->handle());
    EXPECT_EQ(mainWindow_->findChildren<PROJEKTEXPLORER*>().size(), 1);

    explorer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(explorer.isNull());
    mainWindow_->DATEIPROJEKTEXPLORER();
    EXPECT_NE(mainWindow_->NPROJEKTLADEN(), 0u);
    EXPECT_EQ(mainWindow_->findChildren<PROJEKTEXPLORER*>().size(), 1);
}

// The lists of projects follow the project table: a project deleted in the
// explorer leaves the "Datei" menu's recent projects (and their stored
// places), and the explorer's list beside its tree shows a project made
// since it opened and no longer the one deleted.
TEST_F(MainWindowProjectsTest, TheRecentProjectsAndTheExplorersListFollowTheProjectTable) {
    addProject({QStringLiteral("Alt-Projekt 7"), 7, makeFolder(QStringLiteral("Alt/CAD")), {}, {}, {}});
    addProject({QStringLiteral("Nordstadt"), 1, makeFolder(QStringLiteral("Nordstadt/CAD")), {}, {}, {}});
    shell::RecentProjects::write({QStringLiteral("Alt-Projekt 7"), QStringLiteral("Nordstadt")});
    // The items as the start inserts them, before "Beenden".
    base::ShellMenu* menu = mainWindow_->Menu();
    for (int place : {1, 2}) {
        const QString name = shell::RecentProjects::read().at(place - 1);
        menu->insertItem(place + 1, QStringLiteral("&%1 %2").arg(place).arg(name),
                         QStringLiteral("OPENPROJECT%1").arg(place), QString(),
                         menu->idOfCommand(QStringLiteral("AUSIS")));
    }
    mainWindow_->DATEIPROJEKTEXPLORER();
    QPointer<PROJEKTEXPLORER> explorer = reinterpret_cast<PROJEKTEXPLORER*>(mainWindow_->NPROJEKTLADEN());
    ASSERT_NE(explorer, nullptr);
    const auto listed = [&explorer] {
        QStringList names;
        for (int row = 0; row < explorer->listModel()->rowCount(); ++row) {
            names << explorer->listModel()->nameAt(row);
        }
        names.sort();
        return names;
    };
    EXPECT_EQ(listed(), (QStringList{"Alt-Projekt 7", "Nordstadt"}));

    // Made as the wizard makes it, which reports the change.
    addProject({QStringLiteral("Neubau"), 9, makeFolder(QStringLiteral("Neubau/CAD")), {}, {}, {}});
    mainWindow_->setPROJEKTCHANGED(true);
    explorer->refreshWhenChanged();
    EXPECT_EQ(listed(), (QStringList{"Alt-Projekt 7", "Neubau", "Nordstadt"}));

    // Chosen in the list, which keeps showing the projects.
    for (int row = 0; row < explorer->listModel()->rowCount(); ++row) {
        if (explorer->listModel()->nameAt(row) == QLatin1String("Alt-Projekt 7")) {
            explorer->LISTVIEWMOUSEBUTTONDOWN(row);
        }
    }
    ASSERT_EQ(explorer->currentProject(), QStringLiteral("Alt-Projekt 7"));
    messages_->queueAnswer(QMessageBox::Yes);
    explorer->PROJEKTLOESCHEN();
    EXPECT_EQ(projectNames(), (QStringList{"Neubau", "Nordstadt"}));
    EXPECT_EQ(shell::RecentProjects::read(), (QStringList{"Nordstadt", "", "", "", ""}));
    EXPECT_EQ(menu->item(2)->text(), QStringLiteral("&1 Nordstadt"));
    EXPECT_FALSE(menu->item(3)->isVisible());
    EXPECT_EQ(listed(), (QStringList{"Neubau", "Nordstadt"}));
    explorer->close();
}

// When the project table changes, the recent projects keep every name the
// table holds, found by the key its UPPER() made of it ("ß" and "µ" stay,
// "Straße" is not "Strasse"), and lose the one it does not.
TEST_F(MainWindowProjectsTest, TheRecentProjectsKeepNamesWithSharpSMicroAndUmlauts) {
    const QStringList kept{QStringLiteral("Große Straße 5"), QStringLiteral("µ-Raster Mühlweg"),
                           QStringLiteral("Grün Süd")};
    for (const QString& name : kept) {
        addProject({name, 1, makeFolder(name + QStringLiteral("/CAD")), {}, {}, {}});
    }
    shell::RecentProjects::write(QStringList(kept) << QStringLiteral("Grosse Strasse 5"));
    mainWindow_->setPROJEKTCHANGED(true);
    EXPECT_EQ(shell::RecentProjects::read(), QStringList(kept) << QStringLiteral("") << QStringLiteral(""));
}

TEST_F(MainWindowProjectsTest, TheMainWindowsActiveDocumentIsTheActiveWindowsAutomationObject) {
    registerProjectClasses();
    MYSHELLWINDOW& mainWindow = *mainWindow_;
    EXPECT_EQ(mainWindow.ACTIVEDOCUMENT(), nullptr);
    auto* projectWindow = new QWidget(&mainWindow);
    projectWindow->setWindowTitle(QStringLiteral("Grün Süd"));
    mainWindow.REGISTERPROJECT(projectWindow);
    mainWindow.setACTIVEDOCUMENTNAME(QStringLiteral("Grün Süd"));
    auto* document = qobject_cast<ProjectAutomation*>(mainWindow.ACTIVEDOCUMENT());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->parent(), projectWindow);
    EXPECT_EQ(mainWindow.ACTIVEDOCUMENT(), document);
    EXPECT_EQ(document->TESTSTRING(), QStringLiteral("Ich bin das Projekt Grün Süd"));
}

using ProjectWindowInMainWindowTest = testing::ProjectInMainWindowTest;

// A project window that the main window of a first start opens lies wholly
// inside its area with every page's controls whole, and while a project is
// open the main window offers to show the CAD program.
TEST_F(ProjectWindowInMainWindowTest, OpensWhollyInsideTheAreaOfAFirstStartAndOffersTheCadProgram) {
    constexpr int kAutoCadAnzeigen = 26512;
    addProject(QStringLiteral("Rosenhang"), QStringLiteral("Bebauungsplan Rosenhang"));
    mainWindow().setGeometry(shell::loadMainWindowGeometry());
    mainWindow().show();
    mainWindow().Menu()->setItemEnabled(kAutoCadAnzeigen, false);
    QCoreApplication::processEvents();

    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Rosenhang"));
    auto* window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(base::projectKey(QStringLiteral("Rosenhang"))));
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow().Menu()->isItemWanted(kAutoCadAnzeigen));
    QMdiSubWindow* frame = gui::mdiFrameOf(window);
    ASSERT_NE(frame, nullptr);
    const QRect area = mainWindow().MdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(frame->geometry()))
        << frame->width() << "x" << frame->height() << " in " << area.width() << "x" << area.height();
    for (int tab = 0; tab < window->Tabs()->count(); ++tab) {
        window->Tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*window)) << tab;
    }
}

// On each page of the project window a letter leads to one control, with
// the main window's menus counted, except where the captions the window
// is given meet: the tabs and the information page's folder labels and
// "S&peichern", "&System" and "&Sachdaten:", "Sp&eichern" and "&Extras",
// "&Zuordnen" and the tab of its page, the views "&Details" and "&Große
// Symbole" and the menus. These stay as they are given; any other clash
// fails.
TEST_F(ProjectWindowInMainWindowTest, EachPageKeepsItsLettersApartFromThoseItsCaptionsShare) {
    addProject(QStringLiteral("Rosenhang"), QStringLiteral("Bebauungsplan Rosenhang"));
    mainWindow().show();
    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Rosenhang"));
    auto* window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(base::projectKey(QStringLiteral("Rosenhang"))));
    ASSERT_NE(window, nullptr);
    // The views of the file and drawings pages against the "Datei" and
    // "Gesetzestexte" menus.
    const QStringList views{QStringLiteral("Alt+D: \"Datei\" (menu), \"Details\" (RB_DETAIL)"),
                            QStringLiteral("Alt+G: \"Gesetzestexte\" (menu), \"Große Symbole\" (RB_GROSS)")};
    const QMap<QString, QStringList> shared{
        {QStringLiteral("TAB_INFO"),
         {QStringLiteral("Alt+E: \"Extras\" (menu), \"Speichern\" (PB_CHANGEINFO)"),
          QStringLiteral("Alt+P: \"Projektinformationen\" (QTabBar), \"Speichern\" (PB_CHANGE)"),
          QStringLiteral("Alt+R: \"Rasterdaten\" (QTabBar), \"Rasterdaten:\" (TXT_R_PFAD)"),
          QStringLiteral("Alt+S: \"Sachdaten:\" (TXT_S_PFAD), \"System\" (GB_VERZEICHNISSE)"),
          QStringLiteral("Alt+T: \"Texte\" (QTabBar), \"Texte:\" (TXT_T_PFAD)"),
          QStringLiteral("Alt+Z: \"Zeichnungen\" (QTabBar), \"Zeichnungen:\" (TXT_Z_PFAD)")}},
        {QStringLiteral("ZEICHNUNGEN"),
         QStringList(views) << QStringLiteral("Alt+Z: \"Zeichnungen\" (QTabBar), \"Zuordnen\" (PBZUORDNEN)")},
    };
    const QStringList pages = window->Tabs()->ANAMESYM();
    for (int tab = 0; tab < pages.size(); ++tab) {
        SCOPED_TRACE(pages.at(tab).toStdString());
        window->Tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(tessarin::testing::sharedLetters(*window), shared.value(pages.at(tab), views));
    }
}

// The end asks a project window with an unsaved description as Ctrl+F4
// does: Cancel keeps the program running with the window and what was
// typed, No ends it; the table keeps what it held either way.
TEST_F(ProjectWindowInMainWindowTest, TheEndAsksAboutAnUnsavedDescriptionAndCancelKeepsTheProgram) {
    const long recno = addProject(QStringLiteral("Rosenhang"), QStringLiteral("Bebauungsplan Rosenhang"));
    mainWindow().show();
    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Rosenhang"));
    QPointer<WDTAPM> window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(base::projectKey(QStringLiteral("Rosenhang"))));
    ASSERT_NE(window, nullptr);
    window->InfoPage()->InfoEdit()->setPlainText(QStringLiteral("Neue Beschreibung"));
    messages_->clear();

    messages_->queueAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(mainWindow().close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().text, QStringLiteral("Soll ich die geänderten Daten speichern?"));
    EXPECT_TRUE(mainWindow().isVisible());
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->InfoPage()->InfoEdit()->toPlainText(), QStringLiteral("Neue Beschreibung"));
    EXPECT_EQ(storedField(recno, QStringLiteral("INFO")), QStringLiteral("Bebauungsplan Rosenhang"));

    messages_->queueAnswer(QMessageBox::No);
    EXPECT_TRUE(mainWindow().close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(storedField(recno, QStringLiteral("INFO")), QStringLiteral("Bebauungsplan Rosenhang"));
}

// A project whose name is as long as the project table holds is offered in
// the "Datei" menu's recent projects and the "Fenster" menu's list of
// windows with its middle left out, so that neither menu grows wider than
// the screen; its beginning and its end stay.
TEST_F(ProjectWindowInMainWindowTest, ALongNameLeavesTheMenusNarrowerThanTheScreen) {
    const QString name = QStringLiteral("B-Plan Nr. 12/3 Große Straße 5 ").repeated(9).left(255) + u'Z';
    addProject(name, QString(), QStringLiteral("Lang"));
    mainWindow().show();
    // The first recent project's item, as the start puts it before "Beenden".
    base::ShellMenu* menu = mainWindow().Menu();
    menu->insertItem(2, QStringLiteral("&1"), QStringLiteral("OPENPROJECT1"), QString(),
                     menu->idOfCommand(QStringLiteral("AUSIS")));
    mainWindow().DATEIPROJEKTBEARBEITEN(name);
    ASSERT_NE(mainWindow().OPENPROJECTS()->Item(base::projectKey(name)), nullptr);
    QMenu* windows = menu->windowMenu();
    emit windows->aboutToShow();

    const int screenWidth = windows->screen()->availableGeometry().width();
    const QAction* recent = menu->item(2);
    const auto* file = qobject_cast<QMenu*>(recent->associatedObjects().value(0));
    ASSERT_NE(file, nullptr);
    const struct {
        const char* what;
        const QMenu* menu;
        QString entry;
    } cases[] = {
        {"Datei", file, recent->text()},
        {"Fenster", windows, windows->actions().last()->text()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.menu->sizeHint().width(), screenWidth);
        EXPECT_TRUE(c.entry.startsWith(QStringLiteral("&1 B-Plan Nr. 12/3"))) << c.entry.toStdString();
        EXPECT_TRUE(c.entry.endsWith(QStringLiteral("B-Plan Z"))) << c.entry.toStdString();
    }
}

// A project whose name holds "ß", "µ" or umlauts is found by the key that
// the table's UPPER() made of it, in any case of that map: opened once,
// refused for deletion while open, closed as the active project, opened
// again and deleted.
TEST_F(ProjectWindowInMainWindowTest, ANameWithSharpSMicroOrUmlautsOpensClosesAndIsDeleted) {
    const QString names[] = {QStringLiteral("Große Straße 5"), QStringLiteral("µ-Raster Mühlweg"),
                             QStringLiteral("B-Plan Nr. 12/3")};
    const auto openWindow = [this](const QString& name) {
        return qobject_cast<WDTAPM*>(mainWindow().OPENPROJECTS()->Item(base::projectKey(name)));
    };
    // The delete dialog on the one project of the table, answered "Ja".
    const auto deleteChosen = [this] {
        QPointer<WDLGPROJEKTLOESCHEN> dialog = new WDLGPROJEKTLOESCHEN(&mainWindow());
        dialog->LISTVIEWMOUSEBUTTONDOWN(dialog->projects()->index(0, 0));
        messages_->queueAnswer(QMessageBox::Yes);
        dialog->PB_OK();
        delete dialog.data();
    };
    const auto closeWindow = [](WDTAPM* window) {
        QPointer<WDTAPM> closing = window;
        closing->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        addProject(name);
        mainWindow().DATEIPROJEKTBEARBEITEN(name.toLower());
        EXPECT_TRUE(messages_->boxes().isEmpty());
        WDTAPM* window = openWindow(name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), name);
        mainWindow().DATEIPROJEKTBEARBEITEN(win::upperName(name));
        EXPECT_EQ(openWindow(name), window);
        EXPECT_EQ(mainWindow().findChildren<WDTAPM*>().size(), 1);
        EXPECT_TRUE(mainWindow().ISOPENPROJEKT(win::upperName(name)));

        deleteChosen();
        ASSERT_FALSE(messages_->boxes().isEmpty());
        EXPECT_EQ(messages_->boxes().last().text,
                  QStringLiteral("Ein geöffnetes Projekt kann nicht gelöscht werden!"));
        messages_->clear();

        mainWindow().setAKTIVESPROJEKT(name);
        const QPointer<WDTAPM> closing = window;
        mainWindow().CLOSEPROJEKT();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull());
        EXPECT_FALSE(mainWindow().ISOPENPROJEKT(name));

        mainWindow().DATEIPROJEKTBEARBEITEN(name);
        EXPECT_TRUE(messages_->boxes().isEmpty());
        window = openWindow(name);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(closeWindow(window));

        deleteChosen();
        EXPECT_EQ(messages_->boxes().last().text,
                  QStringLiteral("Wollen Sie das Projekt %1 wirklich löschen?").arg(name));
        EXPECT_FALSE(base::findProjectName(win::upperName(name)).has_value());
        messages_->clear();
    }
}

// A table from before keys were kept apart holds two projects of one key:
// the second is not opened beside the first, a box names the open one, and
// Ctrl+F4 ("Projekt schließen") asks the window with the pending edit, the
// one in front; once it is closed the second opens.
TEST_F(ProjectWindowInMainWindowTest, AProjectWhoseKeyAnOpenProjectHoldsIsNotOpenedBesideIt) {
    const long recno = addProject(QStringLiteral("Große Straße 5"), QStringLiteral("alt"));
    addProject(QStringLiteral("GROSSE STRASSE 5"));
    mainWindow().show();
    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Große Straße 5"));
    QPointer<WDTAPM> window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(base::projectKey(QStringLiteral("Große Straße 5"))));
    ASSERT_NE(window, nullptr);
    window->InfoPage()->InfoEdit()->setPlainText(QStringLiteral("neu"));
    messages_->clear();

    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("GROSSE STRASSE 5"));
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Projekt laden"));
    EXPECT_EQ(messages_->boxes().first().text,
              QStringLiteral("Das Projekt GROSSE STRASSE 5 kann nicht neben dem geöffneten Projekt Große "
                             "Straße 5 geöffnet werden: beide ergeben den Projektschlüssel "
                             "GROSSE_STRASSE_5!\r\nSchließen Sie zuerst das Projekt Große Straße 5."));
    EXPECT_EQ(mainWindow().findChildren<WDTAPM*>().size(), 1);
    EXPECT_FALSE(mainWindow().ISOPENPROJEKT(QStringLiteral("GROSSE STRASSE 5")));

    messages_->queueAnswer(QMessageBox::Cancel);
    mainWindow().CLOSEPROJEKT();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(messages_->boxes().last().text, QStringLiteral("Soll ich die geänderten Daten speichern?"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->InfoPage()->InfoEdit()->toPlainText(), QStringLiteral("neu"));

    messages_->queueAnswer(QMessageBox::No);
    mainWindow().CLOSEPROJEKT();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(storedField(recno, QStringLiteral("INFO")), QStringLiteral("alt"));
    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("GROSSE STRASSE 5"));
    EXPECT_TRUE(mainWindow().ISOPENPROJEKT(QStringLiteral("GROSSE STRASSE 5")));
    EXPECT_EQ(messages_->boxes().size(), 3);
}

// A project renamed on its information page ("S&peichern", Ja, and Nein to
// closing it now) keeps its window, which shows the new name at once: the
// explorer shows it within its second, in the tree and in the list beside
// it; chosen there it brings the open window forward instead of a second
// one, is refused for deletion as open, and Ctrl+F4 closes it also after
// another project was in front. Then it opens by its new name; the recent
// projects no longer offer the old one.
TEST_F(ProjectWindowInMainWindowTest, ARenamedProjectIsFoundByItsNewNameInTheExplorer) {
    addProject(QStringLiteral("Nordstadt"));
    addProject(QStringLiteral("Maßnahme µ 2"));
    mainWindow().show();
    mainWindow().DATEIPROJEKTEXPLORER();
    QPointer<PROJEKTEXPLORER> explorer = reinterpret_cast<PROJEKTEXPLORER*>(mainWindow().NPROJEKTLADEN());
    ASSERT_NE(explorer, nullptr);
    const auto listed = [&explorer] {
        QStringList names;
        for (int row = 0; row < explorer->listModel()->rowCount(); ++row) {
            names << explorer->listModel()->nameAt(row);
        }
        return names;
    };
    const auto choose = [&explorer](const QString& name) {
        for (int row = 0; row < explorer->listModel()->rowCount(); ++row) {
            if (explorer->listModel()->nameAt(row) == name) {
                explorer->LISTVIEWMOUSEBUTTONDOWN(row);
            }
        }
        return explorer->currentProject() == name;
    };
    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Maßnahme µ 2"));
    QPointer<WDTAPM> window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(base::projectKey(QStringLiteral("Maßnahme µ 2"))));
    ASSERT_NE(window, nullptr);
    explorer->refreshWhenChanged();

    QLineEdit* name = window->InfoPage()->NameEdit();
    name->setText(QStringLiteral("Maßnahme µ 3"));
    emit name->textEdited(name->text());
    messages_->queueAnswer(QMessageBox::Yes);
    messages_->queueAnswer(QMessageBox::No);
    window->InfoPage()->PB_CHANGE();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Maßnahme µ 3"));
    explorer->refreshWhenChanged();
    EXPECT_EQ(listed(), (QStringList{"Maßnahme µ 3", "Nordstadt"}));
    EXPECT_EQ(shell::RecentProjects::read().value(0), QString());

    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Nordstadt"));
    ASSERT_TRUE(choose(QStringLiteral("Maßnahme µ 3")));
    messages_->clear();
    explorer->PROJEKTOEFFNEN();
    EXPECT_TRUE(messages_->boxes().isEmpty());
    EXPECT_EQ(mainWindow().findChildren<WDTAPM*>().size(), 2);
    EXPECT_EQ(mainWindow().MdiArea()->activeSubWindow(), gui::mdiFrameOf(window));
    EXPECT_TRUE(mainWindow().ISOPENPROJEKT(QStringLiteral("Maßnahme µ 3")));
    messages_->queueAnswer(QMessageBox::Yes);
    explorer->PROJEKTLOESCHEN();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().last().text,
              QStringLiteral("Ein geöffnetes Projekt kann nicht gelöscht werden!"));
    mainWindow().CLOSEPROJEKT();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());

    messages_->clear();
    ASSERT_TRUE(choose(QStringLiteral("Maßnahme µ 3")));
    explorer->PROJEKTOEFFNEN();
    EXPECT_TRUE(messages_->boxes().isEmpty());
    EXPECT_NE(mainWindow().OPENPROJECTS()->Item(base::projectKey(QStringLiteral("Maßnahme µ 3"))), nullptr);
    explorer->close();
}

// Another workstation renamed the project whose window is open here, and
// made a new project of the old name: the window stays the renamed
// project's, under the name and key it showed. The new project is not that
// window, nor opened beside it under the same key (a box says why), and it
// is not taken for open where it is deleted; once the window is closed it
// opens as itself.
TEST_F(ProjectWindowInMainWindowTest, ANameTakenElsewhereFromAnOpenProjectIsNotItsWindow) {
    const long renamed = addProject(QStringLiteral("Nord Feld"));
    mainWindow().show();
    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Nord Feld"));
    QPointer<WDTAPM> window =
        qobject_cast<WDTAPM*>(mainWindow().OPENPROJECTS()->Item(QStringLiteral("NORD_FELD")));
    ASSERT_NE(window, nullptr);
    {
        tables::PM_DB table;
        ASSERT_TRUE(table.GoTo(renamed));
        ASSERT_TRUE(table.FieldPut("NAME", QStringLiteral("Nordfeld West")));
        ASSERT_TRUE(table.SaveRecord());
    }
    const long made = addProject(QStringLiteral("Nord Feld"));
    messages_->clear();

    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Nord Feld"));
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Projekt laden"));
    EXPECT_TRUE(messages_->boxes().first().text.contains(QStringLiteral("NORD_FELD")));
    EXPECT_EQ(mainWindow().findChildren<WDTAPM*>().size(), 1);
    EXPECT_FALSE(mainWindow().ISOPENPROJEKT(QStringLiteral("Nord Feld")));
    EXPECT_TRUE(mainWindow().ISOPENPROJEKT(QStringLiteral("Nordfeld West")));
    EXPECT_EQ(mainWindow().openProjectRecord(QStringLiteral("NORD_FELD")), renamed);

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());
    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Nord Feld"));
    EXPECT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(mainWindow().openProjectRecord(QStringLiteral("NORD_FELD")), made);
}

// A project opened while a window of its own had the keys (the project
// explorer) opens in front, as from the wizard, with one of its controls
// taking the keys.
TEST_F(ProjectWindowInMainWindowTest, AProjectOpenedFromAnotherWindowComesInFrontWithAControlForTheKeys) {
    addProject(QStringLiteral("Rosenhang"), QStringLiteral("Bebauungsplan Rosenhang"));
    mainWindow().setGeometry(shell::loadMainWindowGeometry());
    mainWindow().show();
    QWidget explorer(&mainWindow(), Qt::Window);
    explorer.resize(300, 200);
    explorer.show();
    explorer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&explorer));

    mainWindow().DATEIPROJEKTBEARBEITEN(QStringLiteral("Rosenhang"));
    auto* window = qobject_cast<WDTAPM*>(
        mainWindow().OPENPROJECTS()->Item(base::projectKey(QStringLiteral("Rosenhang"))));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    EXPECT_TRUE(QTest::qWaitFor([window] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus != window && window->isAncestorOf(focus) &&
               (focus->focusPolicy() & Qt::TabFocus) != 0;
    })) << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className()
                                                   : "nothing");
}

} // namespace
} // namespace tessarin::projects
