// A record window over a real table: binding by name, saving under a record
// lock, new, delete and copy record, the browse view and the child controls.
#include "fennick/my_data_window.h"
#include "fennick/sle_standard.h"
#include "gui/command_dispatch.h"
#include "gui/scripted_message_service.h"
#include "gui/window_placement.h"
#include "support/table_letters.h"
#include "table_fixture.h"
#include "wdta_test_person.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::fennick {

using namespace tessarin::gui;
using namespace tessarin::binding::testing;

namespace {

// Each test gets a fresh copy of the three-person table in a temporary folder, deleted records
// hidden, and scripted message boxes that record each box instead of blocking.
class MyDataWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // This is a static setting of the server class, so TearDown turns it back off to keep it
        // from reaching other tests.
        dbGeneralDBServer::SetDeletedHidden(true);
        file_ = writePeople(dir_.path(), threePeople());
        ASSERT_FALSE(file_.isEmpty());
    }
    void TearDown() override { dbGeneralDBServer::SetDeletedHidden(false); }

    // setText alone does not emit textEdited, the user-typing signal, so emitting it by hand makes
    // the window treat the text as typed.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Reads through a second server opened on the file, so the answer reflects what was written to
    // the table rather than the window's server.
    QString storedName(long recno) {
        MyServer reader(file_);
        reader.GoTo(recno);
        return trimmedText(reader.FieldGet("NAME"));
    }

    QTemporaryDir dir_;
    QString file_;
    // Scripted message service for the fixture's lifetime; tests queue answers and inspect the
    // recorded boxes through it.
    ScopedScriptedMessages messages_;
};

TEST_F(MyDataWindowTest, BoundFormShowsTheRecordAndSavesAnEdit) {
    MyServer server(file_);
    WDTATESTPERSON window;
    ASSERT_TRUE(window.Use(&server));
    EXPECT_EQ(window.nameEdit()->text(), "Maier");
    EXPECT_EQ(window.betragEdit()->text(), "12.50");
    EXPECT_EQ(window.notizEdit()->toPlainText(), "erste Zeile\nzweite Zeile");

    type(window.nameEdit(), "Schulz"); // still in the control: the save takes it
    window.SAVERECORD();
    // Changed being false after SAVERECORD shows that the edit was written and the server left
    // clean.
    EXPECT_FALSE(server.Changed());
    EXPECT_EQ(storedName(1), "Schulz");
    EXPECT_TRUE(messages_->boxes().isEmpty());

    ASSERT_TRUE(server.Skip(1));
    EXPECT_EQ(window.nameEdit()->text(), "Huber") << "the form follows the server";
}

TEST_F(MyDataWindowTest, RecordLockedByAnotherIsNotSavedAndTheUserIsTold) {
    MyServer server(file_);
    MyServer other(file_);
    // A second server on the same file holds the lock on record 1, the record the window's server
    // is on.
    ASSERT_TRUE(other.RLock(1));
    WDTATESTPERSON window;
    window.Use(&server);
    type(window.nameEdit(), "Schulz");

    window.SAVERECORD();
    ASSERT_EQ(messages_->boxes().size(), 1);
    const MessageBoxRequest& box = messages_->boxes().first();
    EXPECT_EQ(box.kind, BoxKind::Warning);
    EXPECT_EQ(box.caption, "Änderungen speichern");
    EXPECT_EQ(box.text,
              "Der Datensatz wird gerade an einem anderen Arbeitsplatz bearbeitet, Daten nicht gespeichert!");
    EXPECT_EQ(storedName(1), "Maier") << "another user's locked record is not overwritten";
    EXPECT_TRUE(server.Changed()) << "the change is kept for a later save";

    // Switching to the browse view tries to save the pending edit, so the lock refusal is reported
    // a second time.
    window.VIEWTABLE();
    EXPECT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(window.CurrentView(), MyDataWindow::BROWSEVIEW) << "the view switches all the same";
    EXPECT_EQ(storedName(1), "Maier");

    // The whole table locked by another: no record of it can be locked.
    ASSERT_TRUE(other.Unlock(1));
    // With the whole file locked the window cannot take even a record lock, and its message
    // differs from the one for a record held by another.
    ASSERT_TRUE(other.FLock());
    window.SAVERECORD();
    ASSERT_EQ(messages_->boxes().size(), 3);
    EXPECT_EQ(messages_->boxes().last().text,
              "Datensatz konnte nicht gesperrt werden, Daten nicht gespeichert!");
    EXPECT_EQ(storedName(1), "Maier");

    ASSERT_TRUE(other.Unlock());
    // Once the lock is released, the pending change is saved on the next SAVERECORD and no new box
    // appears, so the count stays at three.
    window.SAVERECORD();
    EXPECT_EQ(storedName(1), "Schulz");
    EXPECT_EQ(messages_->boxes().size(), 3);
}

TEST_F(MyDataWindowTest, DeleteAsksAndRunsUnderTheRecordLock) {
    MyServer server(file_);
    WDTATESTPERSON window;
    window.Use(&server);

    // Queued answers are consumed in order; each DS_DELETE that reaches the question adds one box.
    messages_->queueAnswer(QMessageBox::No);
    window.DS_DELETE();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).kind, BoxKind::Question);
    EXPECT_EQ(messages_->boxes().at(0).caption, "Datensatz löschen");
    EXPECT_EQ(messages_->boxes().at(0).text,
              "Sind Sie sicher, daß Sie den markierten Datensatz löschen wollen?");
    EXPECT_FALSE(server.Deleted());

    MyServer other(file_);
    ASSERT_TRUE(other.RLock(1));
    messages_->queueAnswer(QMessageBox::Yes);
    // Yes to the question, then the lock fails: two boxes per attempt, so the warning is the third
    // box, at index 2.
    window.DS_DELETE();
    ASSERT_EQ(messages_->boxes().size(), 3);
    EXPECT_EQ(messages_->boxes().at(2).kind, BoxKind::Warning);
    EXPECT_EQ(
        messages_->boxes().at(2).text,
        "Der Datensatz wird gerade an einem anderen Arbeitsplatz bearbeitet, Datensatz nicht gelöscht!");
    EXPECT_FALSE(server.Deleted());

    ASSERT_TRUE(other.Unlock(1));
    ASSERT_TRUE(other.FLock());
    messages_->queueAnswer(QMessageBox::Yes);
    window.DS_DELETE();
    // Index 4 is the warning of the third attempt, after its question at index 3.
    ASSERT_EQ(messages_->boxes().size(), 5);
    EXPECT_EQ(messages_->boxes().at(4).text,
              "Datensatz konnte nicht gesperrt werden, Datensatz nicht gelöscht!");
    EXPECT_FALSE(server.Deleted());

    ASSERT_TRUE(other.Unlock());
    messages_->queueAnswer(QMessageBox::Yes);
    window.DS_DELETE();
    EXPECT_TRUE(server.Deleted());
    EXPECT_EQ(server.RecNo(), 1) << "no move after the delete";
    // The other server counts 2 because the fixture hides deleted records.
    EXPECT_EQ(other.Count(), 2);

    ASSERT_TRUE(server.GoBottom());
    server.Skip(1);
    // Skipping past the bottom leaves the server at end of file, where DS_DELETE shows no box.
    ASSERT_TRUE(server.Eof());
    const qsizetype shown = messages_->boxes().size();
    window.DS_DELETE();
    EXPECT_EQ(messages_->boxes().size(), shown) << "past the last record there is nothing to ask";
}

TEST_F(MyDataWindowTest, NewAndCopyAppendRecords) {
    MyServer server(file_);
    WDTATESTPERSON window;
    window.Use(&server);
    ASSERT_TRUE(server.GoTo(1));

    window.DS_COPY();
    // The table holds records 1 to 3, so the copy is appended as record 4 and becomes current.
    EXPECT_EQ(server.RecNo(), 4);
    // The copy is written by an explicit save; the reader then checks each field type the table
    // has: text, number, date, logical and memo.
    window.SAVERECORD();
    {
        MyServer reader(file_);
        ASSERT_TRUE(reader.GoTo(4));
        EXPECT_EQ(trimmedText(reader.FieldGet("NAME")), "Maier");
        EXPECT_DOUBLE_EQ(reader.FieldGet("BETRAG").toDouble(), 12.5);
        EXPECT_EQ(reader.FieldGet("DATUM").toDate(), QDate(2026, 12, 24));
        EXPECT_TRUE(reader.FieldGet("AKTIV").toBool());
        EXPECT_EQ(reader.FieldGet("NOTIZ").toString(), "erste Zeile\nzweite Zeile");
    }
    EXPECT_EQ(window.nameEdit()->text(), "Maier");
    EXPECT_EQ(window.Browser(), nullptr) << "no browse view was built for the copy";

    window.DS_NEU();
    // DS_NEU appends an empty record after the copy, as record 5, and the bound controls clear.
    EXPECT_EQ(server.RecNo(), 5);
    EXPECT_EQ(window.nameEdit()->text(), "");
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

// A long name, a date and every field's name are seen whole.
TEST_F(MyDataWindowTest, TheBrowseViewsColumnsHoldTheirFieldsValues) {
    // The content of CODE_NR is five characters, shorter than its name, so the header text must
    // count towards the width as well as the values.
    const QString file = writeTable(
        dir_.path(), QStringLiteral("FESTSETZ"),
        FieldList{{"CODE_NR", "C", 5, 0}, {"TYPUS", "C", 50, 0}, {"AB", "D", 8, 0}, {"NOTIZ", "M", 10, 0}},
        {{QStringLiteral("01102"), QStringLiteral("Allgemeines Wohngebiet mit Gestaltungssatzung"),
          QDate(2026, 12, 24), QStringLiteral("Eine lange Notiz, die im Formular steht")}});
    ASSERT_FALSE(file.isEmpty());
    MyServer server(file);
    MyDataWindow window;
    window.Use(&server);
    window.resize(800, 300);
    window.show();
    window.VIEWTABLE();
    ASSERT_NE(window.Browser(), nullptr);
    const QAbstractItemModel* model = window.BrowserModel();
    // Each column must fit the wider of its header text and its first row's text, plus at least 6
    // pixels.
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString name = model->headerData(column, Qt::Horizontal).toString();
        int needed = window.Browser()->horizontalHeader()->fontMetrics().horizontalAdvance(name);
        if (name != QLatin1String("NOTIZ")) { // a memo shows its start
            needed = qMax(needed, window.Browser()->fontMetrics().horizontalAdvance(
                                      model->index(0, column).data().toString()));
        }
        EXPECT_GE(window.Browser()->columnWidth(column), needed + 6) << name.toStdString();
    }
}

TEST_F(MyDataWindowTest, CopyInTheBrowseViewShowsTheNewRow) {
    MyServer server(file_);
    WDTATESTPERSON window;
    window.Use(&server);
    window.resize(400, 300);
    window.VIEWTABLE();
    ASSERT_NE(window.Browser(), nullptr);
    // The tester watches the browse model while DS_COPY inserts a row, so a malformed insert fails
    // the test at once.
    QAbstractItemModelTester tester(window.BrowserModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(window.BrowserModel()->rowCount(), 3);
    // Record 2 is row 1, since rows count from 0 and records from 1.
    ASSERT_TRUE(server.GoTo(2));
    EXPECT_EQ(window.Browser()->currentIndex().row(), 1) << "the browse view follows the server";

    window.DS_COPY();
    EXPECT_EQ(window.BrowserModel()->rowCount(), 4);
    // The copy of Huber, record 2, becomes row 3, the new last row, and the view moves its current
    // index there.
    EXPECT_EQ(window.BrowserModel()->data(window.BrowserModel()->index(3, 0)).toString(), "Huber");
    EXPECT_EQ(window.Browser()->currentIndex().row(), 3);

    window.Browser()->setCurrentIndex(window.BrowserModel()->index(0, 0));
    EXPECT_EQ(server.RecNo(), 1) << "choosing a row makes its record current";

    // Back in the form view the browser still exists but is hidden, and the form shows the record
    // chosen in the view.
    window.VIEWFORM();
    EXPECT_EQ(window.CurrentView(), MyDataWindow::FORMVIEW);
    EXPECT_FALSE(window.Browser()->isVisibleTo(&window));
    EXPECT_EQ(window.nameEdit()->text(), "Maier");
}

// An edit in the browse view that the server refuses, a character the table
// cannot store, is told in a box naming it, over the view, once the view has
// closed its editor; the cell keeps the text as typed, pending, and the
// record stays as it was. A value taken, or one the program puts into the
// field, replaces it; dropped, the cell shows the record again.
TEST_F(MyDataWindowTest, AnEditInTheBrowseViewTheServerRefusesIsToldAndKept) {
    MyServer server(file_);
    WDTATESTPERSON window;
    window.Use(&server);
    window.VIEWTABLE();
    ASSERT_NE(window.Browser(), nullptr);
    tessarin::binding::ServerTableModel* model = window.BrowserModel();
    const QModelIndex cell = model->index(1, 0);
    // Each case holds a text with a character the table cannot store, together with that character
    // and its code point for the message.
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        SCOPED_TRACE(c.text);
        messages_->clear();
        EXPECT_FALSE(model->setData(cell, QString::fromUtf8(c.text)));
        EXPECT_TRUE(messages_->boxes().isEmpty()) << "told only after the editor is closed";
        // Running events delivers the box that setData left pending.
        QCoreApplication::processEvents();
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Wert übernehmen"));
        EXPECT_EQ(
            messages_->boxes().first().text,
            QStringLiteral("Die Daten wurden nicht gespeichert:\r\nDer Wert für das Feld NAME enthält das "
                           "Zeichen „%1“ (%2), das die Tabellen nicht speichern können.")
                .arg(QString::fromUtf8(c.character), QString::fromUtf8(c.codePoint)));
        // The box's parent is the browse view, so it stands over it.
        EXPECT_EQ(messages_->boxes().first().parent, window.Browser());
        // The refused text lives only in the model: the server's record is unchanged while the
        // cell shows what was typed.
        EXPECT_FALSE(server.Changed());
        EXPECT_EQ(cell.data().toString(), QString::fromUtf8(c.text));
        EXPECT_TRUE(model->hasRefusedEdits());
    }

    // recordAt turns row 1 into its record number, so the server can be put on it; the program's
    // FieldPut then replaces the pending text.
    ASSERT_TRUE(server.GoTo(model->recordAt(1)));
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Hofer")));
    EXPECT_EQ(cell.data().toString(), QStringLiteral("Hofer")) << "put by the program";
    EXPECT_FALSE(model->hasRefusedEdits());

    // A refused edit followed by an accepted one: the accepted value wins and clears the pending
    // state.
    EXPECT_FALSE(model->setData(cell, QStringLiteral("Łąka")));
    EXPECT_TRUE(model->setData(cell, QStringLiteral("Lange")));
    EXPECT_EQ(cell.data().toString(), QStringLiteral("Lange")) << "taken";
    EXPECT_FALSE(model->hasRefusedEdits());

    EXPECT_FALSE(model->setData(cell, QStringLiteral("Łąka")));
    // Dropping discards the pending refused text, so the cell shows the record's stored Lange
    // again.
    model->dropRefusedEdits();
    EXPECT_EQ(cell.data().toString(), QStringLiteral("Lange")) << "dropped";
    EXPECT_FALSE(model->hasRefusedEdits());
    // Delivers the box still pending from the last refusal while the window exists.
    QCoreApplication::processEvents();
}

TEST_F(MyDataWindowTest, ChildControlsAreDisabledAndEnabledTogether) {
    WDTATESTPERSON window;
    const QList<QWidget*> children = window.GetAllChildren();
    EXPECT_TRUE(children.contains(window.notizEdit())) << "controls inside a group are children too";
    EXPECT_TRUE(children.contains(window.notizGroup()));
    for (QWidget* child : children) {
        EXPECT_FALSE(child->objectName().startsWith("qt_")) << "inner parts are not controls";
    }

    EXPECT_FALSE(window.ALLCONTROLSDISABLED());
    window.DISABLECONTROLS();
    EXPECT_TRUE(window.ALLCONTROLSDISABLED());
    EXPECT_FALSE(window.nameEdit()->isEnabled());
    window.ENABLECONTROLS();
    EXPECT_FALSE(window.ALLCONTROLSDISABLED());
    EXPECT_TRUE(window.notizEdit()->isEnabled());

    window.notizGroup()->setEnabled(false);
    EXPECT_FALSE(window.ALLCONTROLSDISABLED()) << "a control counts by its own state";
    // ENABLECONTROLS re-enables the group as well, which is why the memo inside it reports enabled
    // again.
    window.ENABLECONTROLS();
    EXPECT_TRUE(window.notizEdit()->isEnabled());

    // A window with no controls at all counts as all disabled.
    MyDataWindow empty;
    EXPECT_TRUE(empty.ALLCONTROLSDISABLED());
}

TEST_F(MyDataWindowTest, MenuCommandsReachTheWindowsMethods) {
    MyServer server(file_);
    WDTATESTPERSON window;
    window.Use(&server);
    EXPECT_EQ(dispatchCommand(&window, "DS_NEU"), DispatchResult::Called);
    EXPECT_EQ(server.RecNo(), 4);
    // The mixed-case ViewTable reaches the same method as VIEWTABLE, so the lookup by name ignores
    // case.
    EXPECT_EQ(dispatchCommand(&window, "ViewTable"), DispatchResult::Called);
    EXPECT_EQ(window.CurrentView(), MyDataWindow::BROWSEVIEW);
    EXPECT_EQ(dispatchCommand(&window, "VIEWFORM"), DispatchResult::Called);
    EXPECT_EQ(window.CurrentView(), MyDataWindow::FORMVIEW);
}

} // namespace

namespace {

TEST_F(MyDataWindowTest, PageInsideAWindowBindsItsOwnControls) {
    MyServer server(file_);
    MyDataWindow editor;
    auto* own = new QLineEdit(&editor);
    own->setObjectName("NAME");
    // A MyDataWindow inside another acts as a page with a binding of its own; the outer window's
    // Use binds only its own NAME edit.
    auto* page = new MyDataWindow(&editor, "TAB_TEST");
    auto* onPage = new QLineEdit(page);
    onPage->setObjectName("NAME");
    editor.Use(&server);
    EXPECT_EQ(own->text(), "Maier");
    EXPECT_EQ(onPage->text(), "") << "the page is not bound yet";
    page->Use(&server);
    EXPECT_EQ(onPage->text(), "Maier");
    // Unlink detaches the page from the server, so later moves of the server no longer refresh it.
    page->Unlink();
    ASSERT_TRUE(server.Skip(1));
    EXPECT_EQ(own->text(), "Huber");
    EXPECT_EQ(onPage->text(), "Maier") << "an unlinked page keeps what it showed";
}

TEST_F(MyDataWindowTest, EditTemplateGivesTheDecimalsShown) {
    MyServer server(file_);
    MyDataWindow window;
    // With a one-decimal template, the field's value 12.50 shows as 12.5.
    auto* betrag = new sleStandard(&window, "99999.9");
    betrag->setObjectName("BETRAG");
    auto* plain = new sleStandard(&window);
    plain->setObjectName("NAME");
    window.Use(&server);
    EXPECT_EQ(betrag->text(), "12.5");
    EXPECT_EQ(plain->CurrentText(), "Maier");
    betrag->setText("3.25");
    emit betrag->textEdited("3.25");
    window.SAVERECORD();
    MyServer reader(file_);
    EXPECT_DOUBLE_EQ(reader.FieldGet("BETRAG").toDouble(), 3.25) << "the field keeps its own decimals";
}

} // namespace

namespace {

TEST(MyDataWindowFrame, CaptionHandleCentringAndEnd) {
    // A QPointer watches the heap window so the test can see it deleted after EndWindow.
    QPointer<WDTATESTPERSON> window = new WDTATESTPERSON();
    const std::unique_ptr<WDTATESTPERSON> other = std::make_unique<WDTATESTPERSON>();
    window->Caption(QStringLiteral("Projekte"));
    EXPECT_EQ(window->Caption(), "Projekte");
    EXPECT_EQ(window->windowTitle(), "Projekte");
    EXPECT_NE(window->Handle(), 0u);
    EXPECT_NE(window->Handle(), other->Handle()) << "each window has its own handle";

    window->resize(320, 240);
    window->Show(MyDataWindow::ShowCentered);
    EXPECT_TRUE(window->isVisible());
    // The window frame the platform adds once the window shows may move the
    // middle by a few pixels.
    const QPoint middle = window->screen()->availableGeometry().center();
    EXPECT_LE((window->frameGeometry().center() - middle).manhattanLength(), 8);

    window->EndWindow();
    EXPECT_FALSE(window->isVisible());
    // The window ends through a deferred delete, so posted deferred deletes are flushed before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "an ended window is gone";
}

TEST(MyDataWindowLargeTable, CopyKeepsTheFullRecordNumber) {
    ScopedScriptedMessages messages;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("GROSS.DBF");
    ASSERT_TRUE(dbGeneralDBServer::CreateTable(file, FieldList{{"NAME", "C", 8, 0}}));
    {
        MyServer writer(file, false);
        writer.TurboEin();
        // 65536 records, so the copy of the last one lands at 65537, one past what 16 bits can
        // hold.
        for (int i = 1; i <= 65536; ++i) {
            ASSERT_TRUE(writer.Append());
        }
        // The name goes into the last appended record, which the copy must carry.
        ASSERT_TRUE(writer.FieldPut("NAME", QStringLiteral("letzter")));
        writer.TurboAus();
    }
    MyServer server(file);
    MyDataWindow window;
    window.Use(&server);
    ASSERT_TRUE(server.GoBottom());
    window.DS_COPY();
    EXPECT_EQ(server.RecNo(), 65537) << "not cut to 16 bits";
    EXPECT_EQ(trimmedText(server.FieldGet("NAME")), "letzter");
}

} // namespace

// A record window over a table of its own, as the program's windows keep
// theirs, whose QUERYCLOSE answers as the test says.
class WDTACLOSETEST : public WDTATESTPERSON {
public:
    // The window owns its server as a Qt child, so the server is deleted together with the window.
    explicit WDTACLOSETEST(const QString& file) : server(new MyServer(file)) {
        server->setParent(this);
        Use(server);
    }
    // Counts each call and answers agrees, so the tests can see how often a close was asked.
    bool QUERYCLOSE() override {
        ++*asked;
        return agrees;
    }
    MyServer* server;
    bool agrees = true;
    // Counted where the test keeps it: the window may be gone.
    int* asked = &ownCount;

private:
    int ownCount = 0;
};

namespace {

// However the window is closed, only its QUERYCLOSE decides: a window that
// refuses stays open with the typed name on screen and the table as it was;
// one that agrees goes, and its table closes with it, writing what the
// record holds (its QUERYCLOSE is where a window asks about that).
TEST(MyDataWindowClosing, OnlyAnAgreeingQueryCloseClosesTheWindow) {
    ScopedScriptedMessages messages;
    enum class Route { EndWindow, EndWindowInAFrame, FrameClosed };
    // One row per close route, QUERYCLOSE answer and edit, giving whether the window must stay and
    // the NAME the table must hold afterwards.
    struct Case {
        const char* name;
        Route route;
        bool agrees;
        bool edited;
        bool staysOpen;
        const char* stored;
    };
    const Case cases[] = {
        {"EndWindow, agrees, nothing typed", Route::EndWindow, true, false, false, "Maier"},
        {"EndWindow, agrees, typed", Route::EndWindow, true, true, false, "Schulz"},
        {"EndWindow, refuses, nothing typed", Route::EndWindow, false, false, true, "Maier"},
        {"EndWindow, refuses, typed", Route::EndWindow, false, true, true, "Maier"},
        {"EndWindow in a frame, agrees, typed", Route::EndWindowInAFrame, true, true, false, "Schulz"},
        {"EndWindow in a frame, refuses, typed", Route::EndWindowInAFrame, false, true, true, "Maier"},
        {"frame closed, agrees, typed", Route::FrameClosed, true, true, false, "Schulz"},
        {"frame closed, refuses, typed", Route::FrameClosed, false, true, true, "Maier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = writePeople(dir.path(), threePeople());
        ASSERT_FALSE(file.isEmpty());
        QMdiArea area;
        QPointer<WDTACLOSETEST> window = new WDTACLOSETEST(file);
        window->agrees = c.agrees;
        int asked = 0;
        window->asked = &asked;
        QPointer<QMdiSubWindow> frame;
        // Only the plain EndWindow route shows a top-level window; the others put it in a
        // sub-window of an MDI area.
        if (c.route == Route::EndWindow) {
            window->Show();
        } else {
            area.show();
            frame = showInArea(&area, window, QSize(320, 240));
        }
        if (c.edited) {
            // The edit goes straight into the server, so it is pending in the record but not yet
            // saved.
            ASSERT_TRUE(window->server->FieldPut("NAME", QStringLiteral("Schulz")));
        }

        if (c.route == Route::FrameClosed) {
            frame->close();
        } else {
            window->EndWindow();
        }
        // Deferred deletes run now, so a window that agreed is gone before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Every route must ask exactly once.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(!window.isNull(), c.staysOpen);
        if (window != nullptr) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->nameEdit()->text(), c.edited ? "Schulz" : "Maier");
        }
        if (c.route != Route::EndWindow) {
            EXPECT_EQ(frame != nullptr && frame->isVisible(), c.staysOpen)
                << "the frame goes with its window";
        }
        MyServer reader(file);
        EXPECT_EQ(trimmedText(reader.FieldGet("NAME")), c.stored);
        reader.Close();
        // Deletes a refusing window left open; for one already gone the QPointer is null and
        // delete does nothing.
        delete window;
    }
}

// Once a window has agreed it is closing: a second close asks nothing.
TEST(MyDataWindowClosing, AWindowThatAgreedIsNotAskedAgain) {
    QTemporaryDir dir;
    WDTACLOSETEST window(writePeople(dir.path(), threePeople()));
    window.agrees = false;
    window.Show();
    // Two refusals, each asking, bring the count to 1 and then 2.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.close());
    window.agrees = true;
    // The agreeing close asks for the third time; the close after it does not ask, so the count
    // stays at 3.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(*window.asked, 3);
}

} // namespace

// Records, in order, the base's control handlers as they run and the button's own method.
class WDTAEVENTTEST : public MyDataWindow {
    Q_OBJECT
public:
    WDTAEVENTTEST() {
        auto* button = new QPushButton("Suchen", this);
        button->setObjectName("PBSUCHEN");
        auto* edit = new QLineEdit(this);
        edit->setObjectName("SLESUCHE");
    }
    Q_INVOKABLE void PBSUCHEN() { events << "PBSUCHEN"; }
    void BUTTONCLICK(QObject* control) override {
        MyDataWindow::BUTTONCLICK(control);
        events << "BUTTONCLICK " + control->objectName();
    }
    void EDITCHANGE(QObject* control) override {
        MyDataWindow::EDITCHANGE(control);
        events << "EDITCHANGE " + control->objectName();
    }
    // Overridden without calling the base, it only records that it ran.
    void DESTROY() override { events << "DESTROY"; }
    QStringList events;
};

namespace {

TEST(MyDataWindowEvents, ControlsReachTheBaseHandlersAndButtonsTheirMethod) {
    WDTAEVENTTEST window;
    auto* page = new WDTAEVENTTEST;
    // A nested window with a PBSUCHEN of its own; clicks on that button must reach the page, not
    // the outer window.
    page->setParent(&window); // a page with a button of the same name
    window.Show();
    // FindDirectChildrenOnly keeps the lookup from reaching the page's button of the same name.
    window.findChild<QPushButton*>("PBSUCHEN", Qt::FindDirectChildrenOnly)->click();
    auto* edit = window.findChild<QLineEdit*>("SLESUCHE", Qt::FindDirectChildrenOnly);
    emit edit->textEdited("x");
    page->findChild<QPushButton*>("PBSUCHEN")->click();
    EXPECT_EQ(page->events, QStringList({"BUTTONCLICK PBSUCHEN", "PBSUCHEN"}))
        << "a page's button is its own";
    // Closing twice must still yield a single DESTROY.
    window.close();
    window.close();
    // BUTTONCLICK is logged before PBSUCHEN, so the button's method runs only after the
    // BUTTONCLICK handler has returned.
    EXPECT_EQ(window.events,
              QStringList({"BUTTONCLICK PBSUCHEN", "PBSUCHEN", "EDITCHANGE SLESUCHE", "DESTROY"}));
}

// Enter and the keypad's Enter press the button that has the keys, as
// Space does; with Ctrl or Alt, on a disabled button or in an edit they
// press nothing.
TEST(MyDataWindowEvents, EnterPressesTheButtonThatHasTheKeys) {
    WDTAEVENTTEST window;
    window.Show();
    window.activateWindow();
    // Real key handling needs the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* button = window.findChild<QPushButton*>("PBSUCHEN");
    auto* edit = window.findChild<QLineEdit*>("SLESUCHE");
    const struct {
        const char* what;
        QWidget* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        bool pressed;
    } cases[] = {
        {"Enter", button, Qt::Key_Return, Qt::NoModifier, true, true},
        {"Enter of the keypad", button, Qt::Key_Enter, Qt::KeypadModifier, true, true},
        {"Ctrl+Enter", button, Qt::Key_Return, Qt::ControlModifier, true, false},
        {"Alt+Enter", button, Qt::Key_Return, Qt::AltModifier, true, false},
        {"Enter in the edit", edit, Qt::Key_Return, Qt::NoModifier, true, false},
        {"Enter on a disabled button", button, Qt::Key_Return, Qt::NoModifier, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The button is enabled before it takes the focus, because a disabled button cannot take
        // it; the case's enabled state is applied only afterwards.
        button->setEnabled(true);
        c.keys->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&c] { return c.keys->hasFocus(); }));
        button->setEnabled(c.enabled);
        window.events.clear();
        // The keys go to whichever widget has the focus, which the wait above has made the case's
        // widget.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(window.events.contains("PBSUCHEN"), c.pressed) << window.events.join('|').toStdString();
    }
}

} // namespace

} // namespace tessarin::fennick

#include "my_data_window_test.moc"
