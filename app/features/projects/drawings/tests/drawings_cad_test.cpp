// The drawings page of a real project window against the stand-in CAD
// program, on a bus of the test's own: what opening each kind of file
// sends, the raster add-on, the new-drawing command through its dialog,
// attaching, and one drawing made from start to end.
#include "cadlink/cad_calls.h"
#include "cadlink/cad_drawings.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_start.h"
#include "fennick/registry_functions.h"
#include "journal.h"
#include "private_session_bus.h"
#include "project_cad_test.h"
#include "projects/drawings/db_zeichn.h"
#include "projects/drawings/tab_zeichn.h"
#include "projects/drawings/wdlg_acad_start.h"
#include "projects/wdtapm.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "support/test_process.h"
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <list>

using tessarin::cadlink::ACADMETHOD;
using tessarin::cadlink::ACADNEW;
using tessarin::cadlink::CadMethod;

namespace tessarin::drawings::testing {
namespace {

const auto* bus = ::testing::AddGlobalTestEnvironment(new cadlink::test::PrivateSessionBus);

const QString extrasKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");

// A command as the stand-in's journal shows it.
QString journalled(const QString& command) {
    return QStringLiteral("COMMAND ") + cadhost::Journal::quote(command);
}

class DrawingsCadTest : public projects::testing::ProjectCadTest {
protected:
    void TearDown() override {
        delete answer_.data();
        ProjectCadTest::TearDown();
    }
    // A project numbered 12 with its folders, and its window open on the
    // drawings page.
    TAB_ZEICHN* openProject(const QString& name = QStringLiteral("Nordstadt")) {
        const long recno = addProject(name);
        {
            tables::PM_DB table;
            table.GoTo(recno);
            EXPECT_TRUE(table.FieldPut("P_NR", 12));
            EXPECT_TRUE(table.SaveRecord());
        }
        drawings_ = projectFolder(name, QStringLiteral("Z_PFAD"));
        window = qobject_cast<projects::WDTAPM*>(
            mainWindow().DATEIPROJEKTBEARBEITEN(name, QStringLiteral("ZEICHNUNGEN")));
        EXPECT_NE(window, nullptr);
        return window != nullptr ? qobject_cast<TAB_ZEICHN*>(window->Page(QStringLiteral("ZEICHNUNGEN")))
                                 : nullptr;
    }
    // A drawing the stand-in makes and saves.
    void cadDrawing(const QString& name) {
        ACADNEW();
        ACADMETHOD(CadMethod::SAVEAS, {drawings_ + name});
        ASSERT_TRUE(QFile::exists(drawings_ + name));
    }
    void select(TAB_ZEICHN* page, const QString& name) {
        page->setTYP(QStringLiteral("*.*"));
        page->CREATELISTVIEWITEMS();
        for (int row = 0; row < page->List()->ItemCount(); ++row) {
            if (page->List()->ItemText(row, QStringLiteral("NAME")) == name) {
                page->LISTVIEWMOUSEBUTTONDOWN(row);
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }
    // Answers the next new-drawing dialog: a name, or cancel for a null one.
    // A name the dialog refuses is kept as it stood then, and the dialog
    // cancelled.
    void answerDialog(const QString& name, const QString& templateFile = QString()) {
        keptName = QString();
        delete answer_.data();
        answer_ = new QTimer;
        answer_->setInterval(1);
        QObject::connect(answer_, &QTimer::timeout, answer_, [this, name, templateFile] {
            auto* dialog = qobject_cast<WDLGACADSTART*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            answer_->stop();
            shownName = dialog->ZEICHNUNGSNAME();
            startingWhileAsked = window->LDWGSTART();
            if (name.isNull()) {
                dialog->PB_ABBRUCH();
                return;
            }
            dialog->setZEICHNUNGSNAME(name);
            dialog->setPROTOTYP(templateFile);
            dialog->PB_OK();
            if (dialog->isVisible()) {
                keptName = dialog->ZEICHNUNGSNAME();
                dialog->PB_ABBRUCH();
            }
        });
        answer_->start();
    }
    QStringList boxTexts() const {
        QStringList texts;
        // Starting the CAD program tells of its support path once.
        for (const auto& box : cad_->boxes().boxes()) {
            if (box.caption != QLatin1String("AutoCAD Support-Pfad")) {
                texts << box.caption + u':' + box.text;
            }
        }
        return texts;
    }
    QStringList records(const QString& drawing) {
        dbZeichn table;
        QStringList rows;
        for (bool more = table.GoTop(); more && !table.Eof(); more = table.Skip()) {
            if (table.FieldGetTrim("Z_NAME").toString() == drawing) {
                rows << QString::number(table.FieldGet("P_NR").toInt()) + u'|' +
                            table.FieldGet("D_BEARB").toDate().toString(Qt::ISODate);
            }
        }
        return rows;
    }

    projects::WDTAPM* window = nullptr;
    QString drawings_;
    QPointer<QTimer> answer_;
    QString shownName;
    QString keptName;
    bool startingWhileAsked = false;
};

// Each kind of file is opened its own way; "vk " comes last; names with a
// double quote arrive whole.
TEST_F(DrawingsCadTest, OpeningSendsTheCommandsOfEachFileType) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    cad_->attach();
    cadDrawing(QStringLiteral("Plan.dwg"));
    for (const char* name : {"Alt \"B\".dxf", "Karte.tcd"}) {
        writeFile(drawings_ + QString::fromUtf8(name));
    }
    const struct {
        const char* name;
        const char* call;
        QStringList commands;
    } cases[] = {
        {"Plan.dwg", "CALL Documents.Open", {"vk "}},
        {"Alt \"B\".dxf",
         "CALL Documents.Add",
         {"(command \"_dxfin\" \"" + drawings_ + "Alt \\\"B\\\".dxf\") ", "(command \"_zoom\" \"_e\") ",
          "global ", "vk "}},
        {"Karte.tcd", nullptr, {"(command \"ropenex&" + drawings_ + "Karte.tcd\") ", "vk "}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        select(page, name);
        cad_->clearJournal();
        page->PB_BEARBEITEN();
        QStringList expected;
        for (const QString& command : c.commands) {
            expected << journalled(command);
        }
        EXPECT_EQ(cad_->commandsRun(expected.size()), expected) << c.name;
        if (c.call != nullptr) {
            EXPECT_EQ(cad_->journal(QString::fromLatin1(c.call)).size(), 1) << c.name;
        }
        EXPECT_FALSE(cad_->journal(QStringLiteral("CALL Application.Raise")).isEmpty()) << c.name;
        EXPECT_TRUE(logLines().contains(QStringLiteral("Öffnen von ") + drawings_ + name)) << c.name;
    }
    EXPECT_TRUE(cad_->journal(QStringLiteral("UNREADABLE")).isEmpty());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
}

// Nothing chosen: the CAD program is started, then the user is asked to
// choose. A drawings folder that has gone is reported and nothing is sent;
// a start file that is not there is used up all the same.
TEST_F(DrawingsCadTest, NothingToOpenIsReported) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    const auto openBoxes = [this] {
        QStringList texts;
        for (const auto& box : cad_->boxes().boxes()) {
            if (box.caption == QLatin1String("Zeichnung bearbeiten!")) {
                texts << box.text;
            }
        }
        return texts;
    };
    page->PB_BEARBEITEN();
    EXPECT_TRUE(cadlink::CHKOLEOPEN());
    EXPECT_EQ(openBoxes(), QStringList{"Bitte wählen Sie erste eine Zeichnung aus."});

    page->setSTARTDATEI(QStringLiteral("Fehlt.dwg"));
    cad_->boxes().clear();
    page->PB_BEARBEITEN();
    EXPECT_EQ(page->STARTDATEI(), QString());
    EXPECT_EQ(openBoxes(), QStringList{"Bitte wählen Sie erste eine Zeichnung aus."});

    cad_->clearJournal();
    cad_->boxes().clear();
    ASSERT_TRUE(QDir(drawings_).removeRecursively());
    page->setSTARTDATEI(QStringLiteral("Plan.dwg"));
    page->PB_BEARBEITEN();
    EXPECT_EQ(openBoxes(), QStringList{QStringLiteral("Das Zeichnungsverzeichnis\r\n") + drawings_ +
                                       "\r\nist nicht vorhanden!"});
    EXPECT_TRUE(cad_->journal().filter(QStringLiteral("Documents")).isEmpty());
    EXPECT_TRUE(cad_->journal(QStringLiteral("COMMAND")).isEmpty());
}

// The add-on named by the settings is loaded by its path as stored (a
// backslash stays one backslash), once; none is loaded when loading is off or
// no add-on is recognised.
TEST_F(DrawingsCadTest, TheRasterAddOnIsLoadedByItsPath) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    cad_->attach();
    const QString overlay = cad_->path(QStringLiteral("Overlay\\over.arx"));
    const QString raster = cad_->path(QStringLiteral("raster.arx"));
    writeFile(overlay);
    writeFile(raster);
    fennick::RegistryWrite(fennick::CU, extrasKey, QStringLiteral("Zusatz-CADOverlay"), overlay);
    fennick::RegistryWrite(fennick::CU, extrasKey, QStringLiteral("Zusatz-CADRaster"), raster);
    const struct {
        int load;
        const char* program;
        QString loaded;
    } cases[] = {
        {0, "Autodesk (CAD Overlay)", ""},
        {1, "Autodesk (CAD Overlay)",
         "CALL Application.LoadArx(\"" + QString(overlay).replace(u'\\', "\\\\") + "\")"},
        {1, "Autodesk (CAD Overlay)", ""},
        {1, "Tessel (CAD Raster PRO)", "CALL Application.LoadArx(\"" + raster + "\")"},
        {1, "", ""},
        {1, "Anderes Programm", ""},
    };
    for (const auto& c : cases) {
        fennick::RegistryWrite(fennick::CU, extrasKey, QStringLiteral("Zusatz-Rasterladen"), c.load);
        fennick::RegistryWrite(fennick::CU, extrasKey, QStringLiteral("Zusatz-Rasterprogramm"),
                               QString::fromUtf8(c.program));
        cad_->clearJournal();
        EXPECT_TRUE(page->LOADRASTER()) << c.program;
        EXPECT_EQ(cad_->journal(QStringLiteral("CALL Application.LoadArx")),
                  c.loaded.isEmpty() ? QStringList() : QStringList{c.loaded})
            << c.program;
    }
}

// "&Neu erstellen": cancel asks nothing of the CAD program; a new name makes
// the drawing and sends "vk " and "global "; an existing one only opens it
// with "vk "; a chosen template is used.
TEST_F(DrawingsCadTest, NewDrawingsThroughTheDialog) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    answerDialog(QString());
    page->PB_NEU();
    EXPECT_EQ(shownName, QStringLiteral("ZEICHNG"));
    EXPECT_TRUE(startingWhileAsked);
    EXPECT_FALSE(window->LDWGSTART());
    EXPECT_FALSE(cadlink::CHKOLEOPEN()) << "cancel neither starts nor asks the CAD program";

    answerDialog(QStringLiteral(" Plan 2 "));
    page->PB_NEU();
    EXPECT_TRUE(QFile::exists(drawings_ + QStringLiteral("Plan 2.DWG")));
    EXPECT_EQ(cad_->commandsRun(4).mid(2), (QStringList{journalled("vk "), journalled("global ")}));
    EXPECT_FALSE(window->LDWGSTART());

    cad_->clearJournal();
    answerDialog(QStringLiteral("plan 2.dwg"));
    page->PB_NEU();
    EXPECT_EQ(cad_->commandsRun(1), QStringList{journalled("vk ")});
    EXPECT_EQ(cad_->journal(QStringLiteral("CALL Documents.Open")).size(), 1);
    EXPECT_FALSE(QFile::exists(drawings_ + QStringLiteral("plan 2.dwg.DWG")));

    // From a template the stand-in wrote.
    const QString templateFile = cad_->path(QStringLiteral("Stadtvorlage.dwg"));
    ACADMETHOD(CadMethod::SAVEAS, {templateFile});
    cad_->clearJournal();
    answerDialog(QStringLiteral("Aus Vorlage"), templateFile);
    page->PB_NEU();
    EXPECT_TRUE(window->LPROTOTYP());
    EXPECT_EQ(
        cad_->journal(QStringLiteral("CALL Documents.Add")).filter(QStringLiteral("Stadtvorlage.dwg")).size(),
        1);
    EXPECT_TRUE(QFile::exists(drawings_ + QStringLiteral("Aus Vorlage.DWG")));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
}

// The drawing table keeps a drawing's changes under its name: a name holding
// a character the table cannot store is refused with a box naming it, before
// the CAD program is asked for anything or a file is made.
TEST_F(DrawingsCadTest, ANewDrawingsNameTheDrawingTableCannotStoreIsRefused) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    const auto before = std::make_pair(tessarin::testing::filesBelow(path(QString())),
                                       tessarin::testing::filesBelow(cad_->path(QString())));
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        SCOPED_TRACE(c.text);
        cad_->boxes().clear();
        answerDialog(QString::fromUtf8(c.text));
        page->PB_NEU();
        EXPECT_EQ(boxTexts(),
                  QStringList{QStringLiteral("Neue Zeichnung:") +
                              QString::fromStdString(tessarin::testing::refusalOf("Der Zeichnungsname", c))});
        EXPECT_EQ(keptName, QString::fromUtf8(c.text)) << "the dialog did not keep the name";
        EXPECT_TRUE(std::make_pair(tessarin::testing::filesBelow(path(QString())),
                                   tessarin::testing::filesBelow(cad_->path(QString()))) == before)
            << "a file was made or written";
        EXPECT_FALSE(cadlink::CHKOLEOPEN()) << "the CAD program was started";
    }
    answerDialog(QStringLiteral("Café"));
    page->PB_NEU();
    EXPECT_TRUE(QFile::exists(drawings_ + QStringLiteral("Café.DWG")));
    EXPECT_EQ(records(QStringLiteral("Café.DWG")).size(), 2);
}

// The drawing table keeps a drawing's changes under its file name, in a
// field of 100 characters, and a file name holds 255 bytes, where "€" takes
// three: a longer name is refused in the dialog with a box naming its
// length and the limit that applies first, the dialog keeps it as typed,
// and nothing is asked of the CAD program.
TEST_F(DrawingsCadTest, ANewDrawingsNameTooLongForTheTableOrAFileNameIsRefusedInTheDialog) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    cad_->attach();
    const QString tooLongForTheField =
        QStringLiteral(" ist %1 Zeichen lang; das Feld fasst höchstens 100 Zeichen.");
    const struct {
        QString typed;
        QString refusal; // "" for a name that is made
    } cases[] = {
        {QString(260, u'x'), QStringLiteral("Der Zeichnungsname") + tooLongForTheField.arg(264)},
        {QString(97, u'x'), QStringLiteral("Der Zeichnungsname") + tooLongForTheField.arg(101)},
        {QString(90, u'€'),
         QStringLiteral("Der Zeichnungsname ist 94 Zeichen lang und braucht im Dateinamen 274 Byte (ein "
                        "Umlaut oder Sonderzeichen braucht dort zwei oder drei); Platz ist dort für "
                        "höchstens 255 Byte.")},
        {QString(96, u'x'), QString()},
        {QString(70, u'€'), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.size());
        cad_->boxes().clear();
        cad_->clearJournal();
        answerDialog(c.typed);
        page->PB_NEU();
        const QString file = drawings_ + c.typed + QStringLiteral(".DWG");
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(keptName.isNull()) << "refused";
            EXPECT_TRUE(QFile::exists(file));
            continue;
        }
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Neue Zeichnung:") + c.refusal});
        EXPECT_EQ(keptName, c.typed);
        EXPECT_EQ(cad_->journal(QStringLiteral("CALL")), QStringList());
        EXPECT_EQ(cad_->journal(QStringLiteral("COMMAND")), QStringList());
        EXPECT_TRUE(QDir(drawings_).isEmpty());
    }
}

// The CAD program the link held ends, killed or closed by the planner, and
// the planner starts another by hand: making and opening a drawing attach
// to that one, as they start one when none runs.
TEST_F(DrawingsCadTest, ACadProgramStartedByHandAfterTheLinkedOneEndedIsAttached) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    answerDialog(QStringLiteral("Plan 1"));
    page->PB_NEU();
    ASSERT_TRUE(QFile::exists(drawings_ + QStringLiteral("Plan 1.DWG"))) << "the CAD program was not started";
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const auto linkedPid = [bus] {
        return bus->servicePid(cadlink::cadLink().GOACAD.service()).value();
    };
    std::list<tessarin::testing::TestProcess> byHand;
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "closed");
        ASSERT_TRUE(cadlink::cadLink().cadProgramPresent);
        if (killed) {
            ASSERT_GT(linkedPid(), 0u);
            ::kill(pid_t(linkedPid()), SIGKILL);
        } else {
            const tessarin::testing::ProgramRun quit =
                tessarin::testing::runServing(tessarin::testing::binPath(QStringLiteral("tessarin-auto")),
                                              {QStringLiteral("AutoCAD.Application.") + cad_->release,
                                               QStringLiteral("call"), QStringLiteral("Quit")});
            ASSERT_EQ(quit.exitCode, 0) << quit.err.toStdString();
        }
        // However long a busy machine takes: the test's time limit bounds the wait.
        while (cadlink::cadLink().cadProgramPresent) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        byHand.emplace_back(QStringLiteral("tessarin-cadhost"),
                            QStringList{QStringLiteral("--release"), cad_->release});
        ASSERT_TRUE(byHand.back().waitForLine(QStringLiteral("ready")));
        cad_->boxes().clear();
        cad_->clearJournal();
        if (killed) {
            answerDialog(QStringLiteral("Plan 2"));
            page->PB_NEU();
            ASSERT_TRUE(QFile::exists(drawings_ + QStringLiteral("Plan 2.DWG")));
            EXPECT_EQ(cad_->commandsRun(4).mid(2), (QStringList{journalled("vk "), journalled("global ")}));
        } else {
            select(page, QStringLiteral("Plan 1.DWG"));
            page->PB_BEARBEITEN();
            ASSERT_EQ(cad_->journal(QStringLiteral("CALL Documents.Open")).size(), 1);
            EXPECT_EQ(cad_->commandsRun(3).last(), journalled("vk "));
        }
        EXPECT_EQ(linkedPid(), uint(byHand.back().process().processId()));
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    }
}

// A drawing the CAD program did not make gets no commands: they would go to
// whatever drawing is current.
TEST_F(DrawingsCadTest, ADrawingThatWasNotMadeGetsNoCommands) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    cad_->setStandInOption(QStringLiteral("FAIL_CALLS"), QStringLiteral("1:Add"));
    cad_->attach();
    answerDialog(QStringLiteral("Neu"));
    page->PB_NEU();
    EXPECT_TRUE(cad_->journal(QStringLiteral("COMMAND")).isEmpty());
    EXPECT_TRUE(cad_->journal(QStringLiteral("CALL Document.SendCommand")).isEmpty());
    ASSERT_EQ(cad_->boxes().boxes().size(), 1);
    EXPECT_EQ(cad_->boxes().boxes().first().caption, QStringLiteral("Zeichnung bearbeiten!"));
    EXPECT_TRUE(cad_->boxes().boxes().first().text.startsWith(
        QStringLiteral("Beim Start der Zeichnung ist ein Fehler aufgetreten.\r\n(")));
    EXPECT_FALSE(window->LDWGSTART());
}

TEST_F(DrawingsCadTest, AttachingSendsTheFullNameQuoted) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    cad_->attach();
    writeFile(drawings_ + QStringLiteral("Plan \"A\".dwg"));
    page->PBZUORDNEN();
    EXPECT_TRUE(cad_->journal(QStringLiteral("CALL Document.SendCommand")).isEmpty()) << "nothing selected";
    select(page, QStringLiteral("Plan \"A\".dwg"));
    page->PBZUORDNEN();
    EXPECT_EQ(cad_->commandsRun(1), QStringList{journalled(QStringLiteral("(VK_MapAttach \"") + drawings_ +
                                                           "Plan \\\"A\\\".dwg\") ")});
    EXPECT_FALSE(cad_->journal(QStringLiteral("PUT Application.Visible")).isEmpty());
}

// Attaching with the button sends the planner to the CAD window. Back from
// it, the keys are in the list of drawings, not on the button, also when
// the program never saw its window lose the front: the CAD window was in
// front only for a moment, or while the program was busy.
TEST_F(DrawingsCadTest, AttachingWithTheButtonLeavesTheKeysInTheListOfDrawings) {
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    cad_->attach();
    writeFile(drawings_ + QStringLiteral("Plan.dwg"));
    select(page, QStringLiteral("Plan.dwg"));
    QWidget* shown = page->window();
    shown->show();
    shown->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    QWidget* attach = page->Button(QStringLiteral("PBZUORDNEN"));
    ASSERT_TRUE(attach->isEnabled());

    QTest::mouseClick(attach, Qt::LeftButton);
    ASSERT_EQ(cad_->commandsRun(1).size(), 1) << "the drawing was not attached";
    const QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(page->List()->isAncestorOf(keys))
        << keys->metaObject()->className() << " " << keys->objectName().toStdString();
}

// From start to end: the project opens on its drawings page, a drawing is
// made, it is listed with its preview, and its change list has one overview
// and one dated record, however often the page refreshes.
TEST_F(DrawingsCadTest, ANewDrawingIsListedWithItsPreviewAndOneChangeRecord) {
    fennick::RegistryWrite(fennick::CU,
                           QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Tabzeichnung"),
                           QStringLiteral("Voransicht"), 1);
    mainWindow().resize(1000, 600);
    mainWindow().show();
    TAB_ZEICHN* page = openProject();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window->Tabs()->currentWidget(), page);
    answerDialog(QStringLiteral("Plan 2"));
    page->PB_NEU();
    ASSERT_TRUE(QFile::exists(drawings_ + QStringLiteral("Plan 2.DWG")));

    select(page, QStringLiteral("Plan 2.DWG"));
    EXPECT_EQ(page->Preview()->dwgName(), drawings_ + QStringLiteral("Plan 2.DWG"));
    EXPECT_FALSE(page->Preview()->preview().isNull());
    EXPECT_EQ(page->DateList()->ItemCount(), 1);

    // The folder watcher's refresh, and one more, add nothing.
    QDeadlineTimer settle(600);
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    page->REFRESH();
    const QString today =
        QFileInfo(drawings_ + QStringLiteral("Plan 2.DWG")).lastModified().date().toString(Qt::ISODate);
    EXPECT_EQ(records(QStringLiteral("Plan 2.DWG")), (QStringList{"12|", "12|" + today}));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();

    tessarin::testing::saveScreenshot(*window, QStringLiteral("project_drawings"));
}

} // namespace
} // namespace tessarin::drawings::testing
