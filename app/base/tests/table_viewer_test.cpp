// The table viewer on real tables: fixtures made by other xBase programs
// (testing/data/xbase/fixtures, copied from the project's shared xBase
// fixtures) opened by name and by drop, in form and browse view, and a
// table with a compound index that stays in step after an edit.
#include "base/mail_dlg.h"
#include "base/standard_shell_window.h"
#include "base/std_data_window.h"
#include "base/table_driver.h"
#include "binding/server_table_model.h"
#include "fennick/menu_items.h"
#include "program_folder_test.h"
#include "support/child_process.h"
#include "support/test_process.h"
#include "testing/widget_assertions.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>

namespace tessarin::base {
namespace {

// The fixtures are read from the source tree, whose path is fixed at compile time. The tool below
// checks and dumps tables in a process of its own, apart from the viewer.
const QString kFixtures = QStringLiteral(TESSARIN_SOURCE_DIR "/testing/data/xbase/fixtures/");
const QString kDbfTool = tessarin::testing::binPath(QStringLiteral("tessarin-dbf"));

class TableViewerTest : public testing::ProgramFolderTest {
protected:
    // Each test gets a fresh shell window. It is deleted in TearDown before the base fixture
    // restores the folders and the message service, so open viewers close while the test's setup
    // still holds.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        window_ = new STANDARDSHELLWINDOW;
        window_->resize(1000, 700);
    }
    void TearDown() override {
        delete window_;
        ProgramFolderTest::TearDown();
    }

    // Copies fixture files into the test's folder; the path of the first.
    QString fixture(const QStringList& names) {
        // The copies go into the temporary folder's root, and their permissions are set to owner
        // read and write. This lets the viewer write to them whatever permissions the fixture
        // files have.
        for (const QString& name : names) {
            QFile::copy(kFixtures + name, path(name));
            QFile(path(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        // Only the first name's path is returned, so the table must come first and its memo or
        // index files after it.
        return path(names.first());
    }

    // Closes the viewer as "Schliessen" does; `answer` answers its question.
    void closeAnswering(STDDATAWINDOW* viewer, QMessageBox::StandardButton answer) {
        // The answer is queued before ENDWINDOW asks its question. Sending the deferred deletes
        // then destroys a closed viewer at once, so a QPointer to it reads null.
        messages_->queueAnswer(answer);
        viewer->ENDWINDOW();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A field is read from the control named after it: a line edit's text, a memo's plain text, or
    // a check box as "T" or "F". Any other control gives a marker that cannot match a real value.
    QString shown(STDDATAWINDOW* viewer, const QString& field) {
        auto* control = viewer->DataWindow()->findChild<QWidget*>(field);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            return edit->text();
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            return memo->toPlainText();
        }
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            return box->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
        }
        return QStringLiteral("<no control>");
    }

    QPointer<STANDARDSHELLWINDOW> window_;
};

TEST_F(TableViewerTest, ATableOpensInFormViewWithItsCaptionAndRecord) {
    const QString table = fixture({"test.dbf", "test.dbt"});
    STDDATAWINDOW* viewer = window_->DOOPENFILE(table);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Datenbank anzeigen: ") + table);
    EXPECT_EQ(viewer->DataWindow()->CurrentView(), fennick::MyDataWindow::FORMVIEW);
    window_->resize(800, 600);
    window_->show();
    tessarin::testing::saveScreenshot(*window_, QStringLiteral("tabelle_formular"));
    // The .dbt memo file beside the table selects the DBFNTX driver.
    EXPECT_EQ(viewer->Server()->Driver(), QStringLiteral("DBFNTX"));
    EXPECT_EQ(shown(viewer, "ID"), QStringLiteral("1"));
    EXPECT_FALSE(shown(viewer, "MSG").isEmpty());
    EXPECT_EQ(window_->Viewers(), QList<STDDATAWINDOW*>{viewer});
    EXPECT_EQ(window_->MdiArea()->subWindowList().size(), 1);

    // The table has three records. Moving past either end leaves the record number where it was.
    viewer->GOBOTTOM();
    EXPECT_EQ(viewer->Server()->RecNo(), 3);
    viewer->SKIPNEXT(); // past the last stays on the last
    EXPECT_EQ(viewer->Server()->RecNo(), 3);
    EXPECT_EQ(shown(viewer, "ID"), QStringLiteral("3"));
    viewer->GOTOP();
    viewer->SKIPPREVIOUS();
    EXPECT_EQ(viewer->Server()->RecNo(), 1);

    viewer->VIEWTABLE();
    ASSERT_NE(viewer->DataWindow()->Browser(), nullptr);
    EXPECT_TRUE(viewer->DataWindow()->Browser()->isVisibleTo(viewer));
    // The record marked deleted stays hidden.
    EXPECT_EQ(viewer->DataWindow()->Browser()->model()->rowCount(), 2);
    tessarin::testing::saveScreenshot(*window_, QStringLiteral("tabelle_liste"));
}

TEST_F(TableViewerTest, TheDriverFollowsTheFilesBesideTheTable) {
    // An index file with the .cdx extension beside the table selects DBFCDX. A table with only a
    // .dbt memo file gets DBFNTX.
    EXPECT_EQ(base::driverForTable(fixture({"rooms.dbf", "rooms.cdx"})), QStringLiteral("DBFCDX"));
    EXPECT_EQ(base::driverForTable(fixture({"test.dbf", "test.dbt"})), QStringLiteral("DBFNTX"));
    // Copied from Windows: the index's name in another case still counts.
    QFile::copy(kFixtures + "rooms.dbf", path("PLAN.DBF"));
    QFile::copy(kFixtures + "rooms.cdx", path("plan.Cdx"));
    EXPECT_EQ(base::driverForTable(path("PLAN.DBF")), QStringLiteral("DBFCDX"));
}

TEST_F(TableViewerTest, OnlyDbfFilesOpen) {
    // A file is refused by its extension before it is opened, with an English box that names the
    // file.
    const QString memo = fixture({"test.dbt"});
    EXPECT_EQ(window_->DOOPENFILE(memo), nullptr);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("File Open Error"));
    EXPECT_EQ(messages_->boxes().at(0).text, QStringLiteral("Cannot open ") + memo + " - Not a DBF file");
    EXPECT_TRUE(window_->Viewers().isEmpty());

    messages_->clear();
    // A file with the .dbf extension but no valid table inside is refused in a second step, under
    // the viewer's caption, and no subwindow is left.
    QFile broken(path("kaputt.dbf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("kein dBASE");
    broken.close();
    EXPECT_EQ(window_->DOOPENFILE(path("kaputt.dbf")), nullptr);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Datenbank anzeigen"));
    EXPECT_TRUE(window_->MdiArea()->subWindowList().isEmpty());
}

TEST_F(TableViewerTest, DroppedFilesOpenInOrderAndMissingOnesAreSkipped) {
    const QString first = fixture({"test.dbf", "test.dbt"});
    const QString third = fixture({"rooms.dbf", "rooms.cdx"});
    // The missing middle file is skipped without any box, and the others open in the order they
    // were dropped.
    window_->DROP({first, path("fehlt.dbf"), third});
    const QList<STDDATAWINDOW*> viewers = window_->Viewers();
    ASSERT_EQ(viewers.size(), 2);
    EXPECT_EQ(viewers.at(0)->FileName(), first);
    EXPECT_EQ(viewers.at(1)->FileName(), third);
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

TEST_F(TableViewerTest, CloseAllLeavesAClosedViewerAlone) {
    const QString table = fixture({"test.dbf", "test.dbt"});
    QPointer<STDDATAWINDOW> closed = window_->DOOPENFILE(table);
    // The same table is opened a second time, so closing one of its viewers must leave the other
    // in the list.
    QPointer<STDDATAWINDOW> open = window_->DOOPENFILE(table, true);
    ASSERT_TRUE(closed && open);
    closed->ENDWINDOW();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_->Viewers(), QList<STDDATAWINDOW*>{open.data()});
    window_->CLOSEALL();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_->Viewers().isEmpty());
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(window_->MdiArea()->subWindowList().isEmpty());
}

TEST_F(TableViewerTest, RecordCommandsTheViewerDoesNotAnswerAreDisabled) {
    STDDATAWINDOW* viewer = window_->DOOPENFILE(fixture({"test.dbf", "test.dbt"}));
    ASSERT_NE(viewer, nullptr);
    QStringList disabled;
    // The names of the disabled menu items are collected in menu order.
    for (const fennick::MenuItem& item : fennick::MenuItems(viewer->Menu()->menuBar())) {
        if (!item.item->isEnabled()) {
            disabled << fennick::NameSym(item.item);
        }
    }
    EXPECT_EQ(disabled, (QStringList{"DS_NEU", "DS_DELETE", "DS_COPY", "DDEOBJZEIG"}));
    viewer->Menu()->item(15213)->trigger(); // "&Letzter"
    EXPECT_EQ(viewer->Server()->RecNo(), 3);
    viewer->Menu()->item(15217)->trigger(); // "&Tabelle"
    EXPECT_EQ(viewer->DataWindow()->CurrentView(), fennick::MyDataWindow::BROWSEVIEW);
}

TEST_F(TableViewerTest, ACompoundIndexStaysInStepAfterAnEditInTheViewer) {
    const QString table = fixture({"rooms.dbf", "rooms.cdx"});
    window_->DROP({table});
    ASSERT_EQ(window_->Viewers().size(), 1);
    STDDATAWINDOW* viewer = window_->Viewers().first();
    EXPECT_EQ(viewer->Server()->Driver(), QStringLiteral("DBFCDX"));

    viewer->GOBOTTOM();
    auto* name = viewer->DataWindow()->findChild<QLineEdit*>(QStringLiteral("ROOMNAME"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("AAA Neu"));
    // setText does not emit textEdited, so both signals are sent the way typing would send them.
    // This makes the viewer take the new value.
    emit name->textEdited(name->text());
    emit name->editingFinished();
    viewer->GOTOP(); // leaving the record saves it
    viewer->ENDWINDOW();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window_->Viewers().isEmpty());

    // Once the viewer is closed, the external tool checks that the table and its compound index
    // agree, then dumps the table to find the edited name. Waiting with -1 sets no time limit.
    QProcess check;
    check.start(kDbfTool, {QStringLiteral("check"), table});
    ASSERT_TRUE(check.waitForFinished(-1));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();
    QProcess dump;
    dump.start(kDbfTool, {QStringLiteral("dump"), table});
    ASSERT_TRUE(dump.waitForFinished(-1));
    EXPECT_TRUE(QString::fromUtf8(dump.readAllStandardOutput()).contains(QLatin1String("AAA Neu")));
}

// A memo refused for a letter the table cannot hold stays as typed, and
// closing the viewer asks before it drops it: No keeps the viewer with the
// text, Yes closes it; the table keeps what it held.
TEST_F(TableViewerTest, ClosingWithARefusedMemoAsksBeforeDroppingIt) {
    const QString table = fixture({"test.dbf", "test.dbt"});
    STDDATAWINDOW* viewer = window_->DOOPENFILE(table);
    ASSERT_NE(viewer, nullptr);
    QPointer<STDDATAWINDOW> watched = viewer;
    const QString before = shown(viewer, "NOTE");
    auto* memo = viewer->DataWindow()->findChild<QPlainTextEdit*>(QStringLiteral("NOTE"));
    ASSERT_NE(memo, nullptr);
    // The typed text holds letters the table cannot store. The first box is the memo's refusal
    // ("Eingabe"); the second is the question asked on closing.
    const QString typed = QStringLiteral("Erste Zeile\nŁąka\ndritte Zeile");
    memo->setPlainText(typed);

    closeAnswering(viewer, QMessageBox::No);
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Eingabe"));
    EXPECT_EQ(messages_->boxes().at(1).caption, QStringLiteral("Datenbank anzeigen"));
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(memo->toPlainText(), typed);

    closeAnswering(viewer, QMessageBox::Yes);
    EXPECT_TRUE(watched.isNull());
    viewer = window_->DOOPENFILE(table);
    ASSERT_NE(viewer, nullptr);
    // Reopening the table shows the note it held before, so the refused memo was never written.
    EXPECT_EQ(shown(viewer, "NOTE"), before);
}

// A cell of the browse view refused for a letter the table cannot hold
// keeps the text as typed, with its record also when another is current;
// closing the viewer asks before it drops it: No keeps the viewer with the
// text, Yes closes it; the table keeps what it held.
TEST_F(TableViewerTest, ClosingWithARefusedCellAsksBeforeDroppingIt) {
    const QString table = fixture({"rooms.dbf", "rooms.cdx"});
    STDDATAWINDOW* viewer = window_->DOOPENFILE(table);
    ASSERT_NE(viewer, nullptr);
    QPointer<STDDATAWINDOW> watched = viewer;
    viewer->VIEWTABLE();
    binding::ServerTableModel* model = viewer->DataWindow()->BrowserModel();
    ASSERT_NE(model, nullptr);
    // The ROOMNAME column is found by its header. If no header matches, the column equals
    // columnCount, the index below is invalid and the assertion stops the test.
    int column = 0;
    while (column < model->columnCount() &&
           model->headerData(column, Qt::Horizontal).toString() != QStringLiteral("ROOMNAME")) {
        ++column;
    }
    const QModelIndex cell = model->index(0, column);
    ASSERT_TRUE(cell.isValid());
    const QString before = cell.data().toString();
    const QString typed = QStringLiteral("Łąka");

    // setData refuses the value and returns false. The "Wert übernehmen" box arrives once events
    // are processed, and the cell still shows the typed text after another record becomes current.
    EXPECT_FALSE(model->setData(cell, typed));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Wert übernehmen"));
    viewer->GOBOTTOM();
    EXPECT_EQ(cell.data().toString(), typed);

    closeAnswering(viewer, QMessageBox::No);
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(messages_->boxes().at(1).caption, QStringLiteral("Datenbank anzeigen"));
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(cell.data().toString(), typed);

    closeAnswering(viewer, QMessageBox::Yes);
    EXPECT_TRUE(watched.isNull());
    viewer = window_->DOOPENFILE(table);
    ASSERT_NE(viewer, nullptr);
    viewer->VIEWTABLE();
    EXPECT_EQ(viewer->DataWindow()->BrowserModel()->index(0, column).data().toString(), before);
}

TEST_F(TableViewerTest, TheMailDialogHandsItsTextToTheMailProgram) {
    MAILDLG dialog(window_);
    dialog.show();
    // The resize is ignored: the dialog stays at 400 by 250.
    dialog.resize(150, 300);
    EXPECT_EQ(dialog.size(), QSize(400, 250));
    tessarin::testing::saveScreenshot(dialog, QStringLiteral("mail"));
    dialog.SetText(QStringLiteral("Grüße & bis bald"));
    dialog.PBSEND();
    ASSERT_EQ(desktop_.opened.size(), 1);
    EXPECT_EQ(desktop_.opened.at(0).scheme(), QStringLiteral("mailto"));
    // The text goes to the mail program as the body query of a mailto URL, and decoding it gives
    // back the text unchanged, ampersand included.
    EXPECT_EQ(desktop_.opened.at(0).query(QUrl::FullyDecoded), QStringLiteral("body=Grüße & bis bald"));
}

// Where no mail program takes the text and the file it is kept in is cut
// short (the file-size limit, early or at its last byte; the disk full
// alike), the planner is told so, and no part of the text is left behind.
TEST_F(TableViewerTest, AMailTextThatCannotBeKeptWholeIsReportedAndLeavesNoFile) {
    // TMPDIR is pointed at a private folder so that any file left behind can be found. Its earlier
    // value is put back at the end, or the variable is removed if it was unset.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); // no mail program
    const QTemporaryDir temporaryFolder;
    const QByteArray previousTemporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder.path()));
    MAILDLG dialog(window_);
    dialog.SetText(QString(1000, u'x'));
    // The text is 1000 letters long. A limit of 100 cuts the file short early; 999 cuts it at its
    // last byte.
    for (const rlim_t limit : {rlim_t(100), rlim_t(999)}) {
        SCOPED_TRACE(limit);
        messages_->clear();
        messages_->queueAnswer(QMessageBox::Yes); // keep the text in a file
        // The lambda's result is the exit status. It is 0 only when exactly two boxes came and the
        // second one reports that the text could not be kept.
        const int status = tessarin::testing::exitStatusUnderFileSizeLimit(limit, [&] {
            dialog.PBSEND();
            const auto& boxes = messages_->boxes();
            return boxes.size() == 2 &&
                           boxes.at(1).text.startsWith(QStringLiteral("Der Text konnte nicht in "))
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0);
        // The listing includes hidden files, so even a hidden partial file would show up.
        EXPECT_EQ(QDir(temporaryFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    if (previousTemporaryFolder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTemporaryFolder);
}

} // namespace
} // namespace tessarin::base
