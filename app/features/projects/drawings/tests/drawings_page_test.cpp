// The drawings page over a real "ZEICHN.DBF", a real drawings folder and the
// private registry, with a project window stand-in that answers the
// project's fields: the registry rules of showing the page, the file list
// and file types, selection, preview, change lists and notes, deleting and
// the balance window's route.
#include "dde/project_dde_owner.h"
#include "feature_folder_test.h"
#include "fennick/registry_functions.h"
#include "projects/drawings/drawing_tab_settings.h"
#include "projects/drawings/tab_zeichn.h"
#include "projects/shared/balance_windows.h"
#include "support/other_workstation.h"
#include "testing/widget_assertions.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

namespace tessarin::drawings::testing {
namespace {

using features::testing::PublishedFolderTest;

const QString managerKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\");

// What the page asks of its project window: the project record's fields,
// and the properties the new-drawing command sets.
class ProjectOwner : public QWidget, public dde::ProjectDdeOwner {
public:
    QMap<QString, QString> fields;
    QString projectField(const QString& name) const override { return fields.value(name); }
};

class DrawingsPageTest : public PublishedFolderTest {
protected:
    void SetUp() override {
        PublishedFolderTest::SetUp();
        QDir().mkpath(drawingsFolder());
        QDir().mkpath(dataFolder());
        owner_.fields = {{QStringLiteral("P_NR"), QStringLiteral("4")},
                         {QStringLiteral("Z_PFAD"), drawingsFolder()},
                         {QStringLiteral("S_PFAD"), dataFolder()}};
    }
    void TearDown() override {
        delete page_;
        PublishedFolderTest::TearDown();
    }
    QString drawingsFolder() const { return path(QStringLiteral("Nord/CAD")) + u'/'; }
    QString dataFolder() const { return path(QStringLiteral("Nord/Sachdaten")) + u'/'; }
    void drawing(const QString& name, const QDateTime& changed, const QByteArray& bytes = "x") const {
        QFile file(drawingsFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    static QByteArray previewDrawing() {
        QFile file(
            QStringLiteral(TESSARIN_SOURCE_DIR "/app/features/projects/drawings/tests/data/preview.dwg"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The page as the project window makes it, shown.
    TAB_ZEICHN& page() {
        if (page_ == nullptr) {
            page_ = new TAB_ZEICHN(&owner_);
            page_->setTYP(QStringLiteral("*.DWG"));
            page_->setPFAD(drawingsFolder());
            page_->CREATELISTVIEWCOLUMNS();
            page_->CREATELISTVIEWITEMS();
            owner_.resize(900, 420);
            page_->setGeometry(owner_.rect());
            owner_.show();
            page_->show();
        }
        return *page_;
    }
    // The page's window as a child window of `main`, as the program shows
    // the project window; answers the area of child windows.
    QMdiArea* inMainWindow(QMainWindow& main) {
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(1000, 700);
        page();
        area->addSubWindow(&owner_);
        return area;
    }
    QStringList listed() {
        QStringList names;
        for (int row = 0; row < page().List()->ItemCount(); ++row) {
            names << page().List()->ItemText(row, QStringLiteral("NAME"));
        }
        return names;
    }
    int row(const QString& name) { return static_cast<int>(listed().indexOf(name)); }
    // The date list as "date:image", image 1 for a note and 2 for none.
    QStringList dates() {
        QStringList rows;
        fennick::MyListView* list = page().DateList();
        for (int r = 0; r < list->ItemCount(); ++r) {
            const int image = list->Model()->index(r, 0).data(Qt::UserRole).toInt() + 1;
            rows << list->ItemText(r, QStringLiteral("Z_DATUM")) + u':' + QString::number(image);
        }
        return rows;
    }
    bool enabled(const char* button) { return page().Button(QString::fromLatin1(button))->isEnabled(); }
    void typeNote(const QString& text) {
        page().Note()->setPlainText(text);
        page().EDITFOCUSCHANGE();
    }

    ProjectOwner owner_;
    TAB_ZEICHN* page_ = nullptr;
    const QDateTime may3{QDate(2026, 5, 3), QTime(10, 0)};
    const QDateTime may5{QDate(2026, 5, 5), QTime(9, 30)};
};

// Showing the page takes view and file type from the registry; a stored
// file type sets the buttons, a missing one leaves them.
TEST_F(DrawingsPageTest, ShowingTakesViewAndFileTypeFromTheRegistry) {
    const struct {
        const char* view; // nullptr: no value
        const char* type;
        QString choice;
        QString mask;
        bool newEnabled;
        bool attachEnabled;
        bool previewEnabled;
    } cases[] = {
        {nullptr, nullptr, "4", "*.DWG", true, false, true},
        {"rb_gross", "*.DXF", "1", "*.DXF", false, false, false},
        {"RB_KLEIN", "*.TCD", "2", "*.TCD", true, false, false},
        {"RB_LISTE", "*.*", "3", "*.*", true, true, false},
        {"RB_UNBEKANNT", "*.DWG", "4", "*.DWG", true, true, true},
    };
    for (const auto& c : cases) {
        fennick::RegistryWrite(fennick::CU, managerKey + QStringLiteral("Ansicht"),
                               QStringLiteral("Zeichnungen"),
                               c.view ? QString::fromLatin1(c.view) : QString());
        fennick::RegistryWrite(fennick::CU, managerKey + QStringLiteral("Dateityp"),
                               QStringLiteral("Zeichnungen"),
                               c.type ? QString::fromLatin1(c.type) : QString());
        delete page_;
        page_ = nullptr;
        TAB_ZEICHN& shown = page();
        EXPECT_EQ(shown.RBG_ANSICHT(), c.choice) << c.view;
        EXPECT_EQ(shown.TYP(), c.mask) << c.type;
        EXPECT_EQ(shown.TypeChoice()->currentText(), c.mask) << c.type;
        EXPECT_EQ(enabled("PB_NEU"), c.newEnabled) << c.type;
        EXPECT_EQ(enabled("PBZUORDNEN"), c.attachEnabled) << c.type;
        EXPECT_EQ(shown.Choice(QStringLiteral("CHKVORANSICHT"))->isEnabled(), c.previewEnabled) << c.type;
        EXPECT_EQ(shown.List()->CurrentView(),
                  c.choice == QLatin1String("1")   ? fennick::MyListView::LargeIconView
                  : c.choice == QLatin1String("2") ? fennick::MyListView::SmallIconView
                  : c.choice == QLatin1String("3") ? fennick::MyListView::ListView
                                                   : fennick::MyListView::ReportView);
    }
}

// Choosing a file type lists those files and stores the type; "&Zuordnen"
// keeps its state until a drawing is clicked. The view buttons store the
// view, the preview and note buttons do not touch it.
TEST_F(DrawingsPageTest, FileTypeAndViewChoicesAreStored) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    drawing(QStringLiteral("Alt.DXF"), may3);
    page();
    EXPECT_EQ(listed(), QStringList{"Plan.dwg"});

    page().TypeChoice()->setCurrentText(QStringLiteral("*.DXF"));
    page().LISTBOXSELECT();
    EXPECT_EQ(listed(), QStringList{"Alt.DXF"});
    EXPECT_FALSE(enabled("PB_NEU"));
    EXPECT_FALSE(page().Choice(QStringLiteral("CHKVORANSICHT"))->isEnabled());
    EXPECT_EQ(DrawingTabSettings::fileType(), QStringLiteral("*.DXF"));

    page().TypeChoice()->setCurrentText(QStringLiteral("*.DWG"));
    page().LISTBOXSELECT();
    EXPECT_TRUE(enabled("PB_NEU"));
    EXPECT_TRUE(page().Choice(QStringLiteral("CHKVORANSICHT"))->isEnabled());
    EXPECT_FALSE(enabled("PBZUORDNEN"));
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    EXPECT_TRUE(enabled("PBZUORDNEN"));

    page().Choice(QStringLiteral("RB_KLEIN"))->click();
    EXPECT_EQ(DrawingTabSettings::view(), QStringLiteral("RB_KLEIN"));
    EXPECT_EQ(page().List()->CurrentView(), fennick::MyListView::SmallIconView);
    page().Choice(QStringLiteral("CHKVORANSICHT"))->click();
    page().Choice(QStringLiteral("RDBDETAIL"))->click();
    page().Choice(QStringLiteral("RDBGESAMT"))->click();
    EXPECT_EQ(DrawingTabSettings::view(), QStringLiteral("RB_KLEIN"));
    EXPECT_TRUE(DrawingTabSettings::preview());
    EXPECT_EQ(DrawingTabSettings::noteMode(), 2);
}

// The 3 May / 5 May course of a drawing: its dates in order, the notes per
// date and the general note, and what a click on empty space keeps.
TEST_F(DrawingsPageTest, TheChangeListAndItsNotes) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    page();
    EXPECT_FALSE(enabled("PB_BEARBEITEN"));
    EXPECT_FALSE(enabled("PBFLAECHE"));
    EXPECT_EQ(page().NameLabel()->text(), QStringLiteral("<Zeichnung wählen>"));
    EXPECT_TRUE(dates().isEmpty());

    drawing(QStringLiteral("Plan.dwg"), may5);
    page().REFRESH();
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    EXPECT_EQ(page().NameLabel()->text(), QStringLiteral("Plan.dwg"));
    EXPECT_TRUE(enabled("PB_BEARBEITEN"));
    EXPECT_EQ(dates(), (QStringList{"03.05.2026:2", "05.05.2026:2"}));

    // "Detailinfo": nothing until a date is clicked, then that date's note.
    page().Choice(QStringLiteral("RDBDETAIL"))->click();
    EXPECT_EQ(page().RBGDETAIL(), QStringLiteral("1"));
    EXPECT_TRUE(page().drawings()->Eof());
    page().DATELISTCLICK(1);
    typeNote(QStringLiteral("Baugrenze verschoben"));
    page().DATELISTCLICK(0);
    EXPECT_EQ(page().Note()->toPlainText(), QString());
    page().DATELISTCLICK(1);
    EXPECT_EQ(page().Note()->toPlainText(), QStringLiteral("Baugrenze verschoben"));
    EXPECT_EQ(dates(), (QStringList{"03.05.2026:2", "05.05.2026:2"})) << "images change at the next refill";
    page().REFRESHLVDATUM();
    EXPECT_EQ(dates(), (QStringList{"03.05.2026:2", "05.05.2026:1"}));

    // "Übersicht": any date shows the general note.
    page().Choice(QStringLiteral("RDBGESAMT"))->click();
    typeNote(QStringLiteral("Entwurf für den Rat"));
    page().DATELISTCLICK(1);
    EXPECT_EQ(page().Note()->toPlainText(), QStringLiteral("Entwurf für den Rat"));
    page().DATELISTCLICK(0);
    EXPECT_EQ(page().Note()->toPlainText(), QStringLiteral("Entwurf für den Rat"));

    // Empty space: opening is off, the name and the drawing stay.
    page().LISTVIEWMOUSEBUTTONDOWN(-1);
    EXPECT_FALSE(enabled("PB_BEARBEITEN"));
    EXPECT_FALSE(enabled("PBZUORDNEN"));
    EXPECT_EQ(page().NameLabel()->text(), QStringLiteral("Plan.dwg"));
    EXPECT_EQ(page().selectedName(), QStringLiteral("Plan.dwg"));

    // The notes are in the table for the next page that opens it.
    dbZeichn table;
    QStringList notes;
    for (bool more = table.GoTop(); more && !table.Eof(); more = table.Skip()) {
        notes << table.FieldGetTrim("ZINFO").toString();
    }
    EXPECT_EQ(notes, (QStringList{"Entwurf für den Rat", "", "Baugrenze verschoben"}));
}

// A note typed into the record of a drawing that another workstation
// deleted meanwhile is not written there; the box says so and the note stays.
TEST_F(DrawingsPageTest, ANoteForARecordDeletedElsewhereStaysOnScreenAndTheBoxSaysSo) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    page().Choice(QStringLiteral("RDBGESAMT"))->click();
    const long overview = page().drawings()->RecNo();
    ASSERT_FALSE(page().drawings()->Eof());
    ASSERT_EQ(tessarin::testing::deleteElsewhere(page().drawings()->FileSpec().filePath().toStdString(),
                                                 overview, page().drawings()->Driver().toStdString()),
              0);

    typeNote(QStringLiteral("Notiz von Platz 2"));
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Änderungen speichern"));
    EXPECT_EQ(messages_->boxes().first().text,
              QStringLiteral("Die Daten wurden nicht gespeichert:\r\nDer Datensatz wurde inzwischen an einem "
                             "anderen Arbeitsplatz gelöscht (ZEICHN.DBF)."));
    EXPECT_EQ(page().Note()->toPlainText(), QStringLiteral("Notiz von Platz 2"));
    dbZeichn table;
    ASSERT_TRUE(table.GoTo(overview));
    EXPECT_EQ(table.FieldGetTrim("ZINFO").toString(), QString());
}

// A note of several lines holding a letter the table cannot store is
// refused when the field is left, with the box naming the letter; the note
// stays as typed, also through the refresh that the window's activation
// brings, and nothing of it is written until it is corrected.
TEST_F(DrawingsPageTest, ARefusedNoteStaysAsTypedUntilItIsCorrected) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    page().Choice(QStringLiteral("RDBGESAMT"))->click();
    const long overview = page().drawings()->RecNo();
    ASSERT_FALSE(page().drawings()->Eof());
    const QString typed = QStringLiteral("Baugrenze\nŁ-förmig verschoben\nmit dem Rat");

    typeNote(typed);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Eingabe"));
    EXPECT_TRUE(messages_->boxes().first().text.contains(QStringLiteral("„Ł“")));
    EXPECT_EQ(page().Note()->toPlainText(), typed);
    page().REFRESH();
    EXPECT_EQ(page().Note()->toPlainText(), typed);
    EXPECT_EQ(page().drawings()->RecNo(), overview);
    {
        dbZeichn table;
        ASSERT_TRUE(table.GoTo(overview));
        EXPECT_EQ(table.FieldGetTrim("ZINFO").toString(), QString());
    }

    const QString corrected = QStringLiteral("Baugrenze\nL-förmig verschoben\nmit dem Rat");
    typeNote(corrected);
    EXPECT_EQ(messages_->boxes().size(), 1);
    dbZeichn table;
    ASSERT_TRUE(table.GoTo(overview));
    EXPECT_EQ(table.FieldGetTrim("ZINFO").toString(), corrected);
}

// A refused note stays as typed, with its undo, when its own drawing is
// chosen again in the list. Choosing another drawing asks first whether to
// save it: Abbrechen keeps drawing and note, Ja tells the refusal again and
// keeps them too, Nein drops the note and takes the other drawing.
TEST_F(DrawingsPageTest, ARefusedNoteIsKeptOrDroppedAsAskedWhenAnotherDrawingIsChosen) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    drawing(QStringLiteral("Zweit.dwg"), may5);
    const struct {
        QMessageBox::StandardButton answer;
        QStringList captions;
        const char* chosen;
    } cases[] = {
        {QMessageBox::Cancel, {"Projektänderungen"}, "Plan.dwg"},
        {QMessageBox::Yes, {"Projektänderungen", "Eingabe"}, "Plan.dwg"},
        {QMessageBox::No, {"Projektänderungen"}, "Zweit.dwg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
        page().Choice(QStringLiteral("RDBGESAMT"))->click();
        const QString typed = QStringLiteral("Baugrenze Ł-förmig");
        page().Note()->selectAll();
        page().Note()->insertPlainText(typed);
        page().EDITFOCUSCHANGE();
        ASSERT_EQ(messages_->boxes().size(), 1);
        QCoreApplication::processEvents();

        page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
        page().EDITFOCUSCHANGE();
        EXPECT_EQ(messages_->boxes().size(), 1) << "its own drawing again, the field left again";
        EXPECT_EQ(page().Note()->toPlainText(), typed);
        EXPECT_TRUE(page().Note()->document()->isUndoAvailable());

        messages_->clear();
        messages_->queueAnswer(c.answer);
        page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Zweit.dwg")));
        QStringList captions;
        for (const gui::MessageBoxRequest& box : messages_->boxes()) {
            captions << box.caption;
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(page().selectedName(), QString::fromUtf8(c.chosen));
        const bool kept = QString::fromUtf8(c.chosen) == QStringLiteral("Plan.dwg");
        EXPECT_EQ(page().Note()->toPlainText(), kept ? typed : QString());
        EXPECT_EQ(page().HasUnsavedNote(), kept);
        page().DropNote();
        messages_->clear();
    }
    dbZeichn table;
    for (bool more = table.GoTop(); more && !table.Eof(); more = table.Skip()) {
        EXPECT_EQ(table.FieldGetTrim("ZINFO").toString(), QString());
    }
}

// A box opened over the window (the question on closing it) takes the keys
// from the note without leaving it: the typed note is neither stored nor
// refused then, so that no refusal opens over the question; leaving the
// note afterwards tells the refusal.
TEST_F(DrawingsPageTest, ABoxOverTheWindowDoesNotLeaveTheNote) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    page().Choice(QStringLiteral("RDBGESAMT"))->click();
    page().Note()->selectAll();
    page().Note()->insertPlainText(QStringLiteral("Baugrenze Ł-förmig"));
    messages_->clear();

    QDialog question;
    question.setModal(true);
    question.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &question);
    QFocusEvent toTheBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(page().Note(), &toTheBox);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages_->boxes().isEmpty());
    EXPECT_TRUE(page().HasUnsavedNote());
    question.hide();

    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(page().Note(), &left);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Eingabe"));
    EXPECT_TRUE(page().HasUnsavedNote());
}

// The preview follows the check box; a file without a preview image, and
// a file that has gone, say so in the tip.
TEST_F(DrawingsPageTest, ThePreviewFollowsTheCheckBox) {
    drawing(QStringLiteral("Plan.dwg"), may3, previewDrawing());
    drawing(QStringLiteral("Leer.dwg"), may3, "keine Zeichnung");
    page();
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    EXPECT_TRUE(page().Preview()->dwgName().isEmpty());
    EXPECT_EQ(page().Preview()->toolTip(), QStringLiteral("Voransicht ausgeschaltet!"));

    page().Choice(QStringLiteral("CHKVORANSICHT"))->click();
    EXPECT_TRUE(page().previewOn());
    EXPECT_EQ(page().Preview()->dwgName(), drawingsFolder() + QStringLiteral("Plan.dwg"));
    EXPECT_FALSE(page().Preview()->preview().isNull());
    EXPECT_EQ(page().Preview()->toolTip(), QStringLiteral("Voransicht von ") + drawingsFolder() + "Plan.dwg");

    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Leer.dwg")));
    EXPECT_TRUE(page().Preview()->preview().isNull());
    EXPECT_EQ(page().Preview()->toolTip(),
              drawingsFolder() + QStringLiteral("Leer.dwg hat kein Voransichtsbild"));

    const int plan = row(QStringLiteral("Plan.dwg"));
    ASSERT_TRUE(QFile::remove(drawingsFolder() + QStringLiteral("Plan.dwg")));
    page().LISTVIEWMOUSEBUTTONDOWN(plan);
    EXPECT_TRUE(page().Preview()->dwgName().isEmpty());
    EXPECT_EQ(page().Preview()->toolTip(),
              drawingsFolder() + QStringLiteral("Plan.dwg hat kein Voransichtsbild"));

    if (qEnvironmentVariableIsSet("TESSARIN_SCREENSHOTS")) {
        drawing(QStringLiteral("Plan.dwg"), may3, previewDrawing());
        drawing(QStringLiteral("Bebauungsplan Nord 2.dwg"), may5, previewDrawing());
        page().REFRESH();
        page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
        page().Choice(QStringLiteral("RDBGESAMT"))->click();
        typeNote(QStringLiteral("Entwurf für den Rat"));
        tessarin::testing::saveScreenshot(page(), QStringLiteral("drawings_page"));
    }
}

// A drawing another program saves into the folder is listed and recorded
// without the page being shown again.
TEST_F(DrawingsPageTest, TheFolderIsWatched) {
    page();
    EXPECT_TRUE(listed().isEmpty());
    drawing(QStringLiteral("Neu.dwg"), may3);
    // However long a busy machine takes: the test's time limit bounds the wait.
    while (listed().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(listed(), QStringList{"Neu.dwg"});
    EXPECT_EQ(page().drawings()->RecCount(), 2);
}

// Deleting asks first; the change list stays for a file of the same name
// made later; an erase that fails says why.
TEST_F(DrawingsPageTest, DeletingAsksAndKeepsTheChangeList) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    page();
    page().PB_LOESCHEN();
    EXPECT_TRUE(messages_->boxes().isEmpty()) << "nothing clicked, nothing asked";

    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    messages_->queueAnswer(QMessageBox::No);
    page().PB_LOESCHEN();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Zeichnung löschen"));
    EXPECT_EQ(messages_->boxes().first().text, QStringLiteral("Wollen Sie die Zeichnung\r\n") +
                                                   drawingsFolder() + "Plan.dwg\r\nwirklich löschen?");
    EXPECT_EQ(messages_->boxes().first().defaultButton, QMessageBox::No);
    EXPECT_EQ(listed(), QStringList{"Plan.dwg"});

    messages_->queueAnswer(QMessageBox::Yes);
    page().PB_LOESCHEN();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(QFile::exists(drawingsFolder() + QStringLiteral("Plan.dwg")));
    EXPECT_EQ(messages_->boxes().size(), 2);

    drawing(QStringLiteral("Plan.dwg"), may3);
    page().REFRESH();
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    EXPECT_EQ(dates(), QStringList{"03.05.2026:2"});
    EXPECT_EQ(page().drawings()->RecCount(), 2);

    // Gone before the answer: the erase fails and the user is told.
    ASSERT_TRUE(QFile::remove(drawingsFolder() + QStringLiteral("Plan.dwg")));
    messages_->clear();
    messages_->queueAnswer(QMessageBox::Yes);
    page().PB_LOESCHEN();
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(messages_->boxes().last().text, QStringLiteral("Die Zeichnung\r\n") + drawingsFolder() +
                                                  "Plan.dwg\r\nkonnte nicht gelöscht werden.\r\n"
                                                  "Die Datei ist nicht mehr vorhanden.");
}

// A deleted drawing leaves nothing selected: no name, no preview, no change
// list, and nothing on it can be opened, attached or balanced; the drawing
// beside it keeps its own selection when it is chosen.
TEST_F(DrawingsPageTest, DeletingLeavesNothingSelected) {
    drawing(QStringLiteral("Plan2.dwg"), may3, previewDrawing());
    drawing(QStringLiteral("Plan.dwg"), may5, previewDrawing());
    QFile(dataFolder() + QStringLiteral("FL_PLAN2.DBF")).open(QIODevice::WriteOnly);
    page().Choice(QStringLiteral("CHKVORANSICHT"))->click();
    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan2.dwg")));
    ASSERT_EQ(page().NameLabel()->text(), QStringLiteral("Plan2.dwg"));
    ASSERT_FALSE(page().Preview()->preview().isNull());
    ASSERT_TRUE(enabled("PB_BEARBEITEN") && enabled("PBZUORDNEN") && enabled("PBFLAECHE"));
    ASSERT_EQ(dates(), QStringList{"03.05.2026:2"});

    messages_->queueAnswer(QMessageBox::Yes);
    page().PB_LOESCHEN();
    EXPECT_EQ(listed(), QStringList{"Plan.dwg"});
    EXPECT_TRUE(page().selectedName().isEmpty());
    EXPECT_TRUE(page().NameLabel()->text().isEmpty());
    EXPECT_TRUE(page().Preview()->dwgName().isEmpty());
    EXPECT_TRUE(page().Preview()->preview().isNull());
    EXPECT_FALSE(enabled("PB_BEARBEITEN"));
    EXPECT_FALSE(enabled("PBZUORDNEN"));
    EXPECT_FALSE(enabled("PBFLAECHE"));
    EXPECT_TRUE(dates().isEmpty());
    EXPECT_EQ(page().List()->CurrentRow(), -1);
    // Deleting again has nothing to delete and asks nothing.
    page().PB_LOESCHEN();
    EXPECT_EQ(messages_->boxes().size(), 1);

    page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Plan.dwg")));
    EXPECT_EQ(page().NameLabel()->text(), QStringLiteral("Plan.dwg"));
    EXPECT_FALSE(page().Preview()->preview().isNull());
    EXPECT_TRUE(enabled("PB_BEARBEITEN"));
}

// "&Bilanz" is offered when the drawing's area table exists, and opens the
// balance window on it, not on top of the CAD program. The table is named
// after the drawing upper-cased as the tables do it: "ß" and "µ" stay.
TEST_F(DrawingsPageTest, TheBalanceOfTheSelectedDrawing) {
    QStringList opened;
    projects::setBalanceWindowMaker([&opened](QObject*, const QString& file, bool onTop) -> QWidget* {
        opened << file + (onTop ? QStringLiteral(" oben") : QString());
        return nullptr;
    });
    const struct {
        QString drawing, balance;
    } cases[] = {
        {QStringLiteral("Plan.dwg"), QStringLiteral("FL_PLAN.DBF")},
        {QStringLiteral("Große Straße.dwg"), QStringLiteral("FL_GROßE STRAßE.DBF")},
        {QStringLiteral("µ-Mühle.dwg"), QStringLiteral("FL_µ-MÜHLE.DBF")},
    };
    drawing(QStringLiteral("Karte.dwg"), may3);
    for (const auto& c : cases) {
        drawing(c.drawing, may3);
        QFile(dataFolder() + c.balance).open(QIODevice::WriteOnly);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing.toStdString());
        opened.clear();
        page().LISTVIEWMOUSEBUTTONDOWN(row(QStringLiteral("Karte.dwg")));
        EXPECT_FALSE(enabled("PBFLAECHE"));
        page().LISTVIEWMOUSEBUTTONDOWN(row(c.drawing));
        EXPECT_TRUE(enabled("PBFLAECHE"));
        page().PBFLAECHE();
        EXPECT_EQ(opened, QStringList{dataFolder() + c.balance});
    }
    projects::setBalanceWindowMaker({});
}

// A drawing reached with the arrow keys is chosen as one clicked: its
// buttons are there for it, and the balance's when it has one.
TEST_F(DrawingsPageTest, TheArrowKeysChooseADrawing) {
    drawing(QStringLiteral("Karte.dwg"), may3);
    drawing(QStringLiteral("Plan.dwg"), may3);
    QFile(dataFolder() + QStringLiteral("FL_PLAN.DBF")).open(QIODevice::WriteOnly);
    QAbstractItemView* list = page().List()->DetailsView();
    ASSERT_FALSE(enabled("PB_BEARBEITEN"));
    list->setFocus();
    for (const QString& name : {QStringLiteral("Karte.dwg"), QStringLiteral("Plan.dwg")}) {
        SCOPED_TRACE(name.toStdString());
        QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex().row(), row(name));
        EXPECT_TRUE(enabled("PB_BEARBEITEN"));
        EXPECT_TRUE(enabled("PBZUORDNEN"));
        EXPECT_EQ(enabled("PBFLAECHE"), name == QLatin1String("Plan.dwg"));
    }
}

// The main window activated again after a box of another child window
// (the editor's, the schema window's) refreshes the page; the child window
// the user works in stays in front.
TEST_F(DrawingsPageTest, ARefreshLeavesAnotherChildWindowInFront) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    QMainWindow main;
    QMdiArea* area = inMainWindow(main);
    auto* editorControl = new QLineEdit;
    QMdiSubWindow* editor = area->addSubWindow(editorControl);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    area->setActiveSubWindow(editor);
    editorControl->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([editorControl] { return editorControl->hasFocus(); }));

    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(&page(), &activated);
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), editor);
    EXPECT_TRUE(editorControl->hasFocus());
    area->removeSubWindow(&owner_);
}

// Back in front after another window had it (the CAD program's), the page
// gives the keys to the list of drawings, in whichever view it shows: the
// arrow keys and End choose a drawing at once.
TEST_F(DrawingsPageTest, BackInFrontTheListOfDrawingsHasTheKeys) {
    drawing(QStringLiteral("Karte.dwg"), may3);
    drawing(QStringLiteral("Plan.dwg"), may3);
    QMainWindow main;
    QMdiArea* area = inMainWindow(main);
    main.show();
    QWidget cad;
    cad.resize(300, 200);
    page().List()->SetCurrentRow(row(QStringLiteral("Karte.dwg")));
    QWidget* attach = page().Button(QStringLiteral("PBZUORDNEN"));
    ASSERT_TRUE(attach->isEnabled());
    const struct {
        const char* view;
        fennick::MyListView::View shown;
        QWidget* keysBefore;
    } cases[] = {{"Details, Notiz", fennick::MyListView::ReportView, page().Note()},
                 {"Liste, Notiz", fennick::MyListView::ListView, page().Note()},
                 {"Details, Zuordnen", fennick::MyListView::ReportView, attach},
                 {"Liste, Zuordnen", fennick::MyListView::ListView, attach}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        page().List()->ViewAs(c.shown);
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QWidget* before = c.keysBefore;
        before->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([before] { return before->hasFocus(); }));
        cad.show();
        cad.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&cad));

        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, Qt::Key_End);
        EXPECT_EQ(page().List()->CurrentRow(), row(QStringLiteral("Plan.dwg")))
            << keys->objectName().toStdString();
        QTest::keyClick(keys, Qt::Key_Home);
        EXPECT_EQ(page().List()->CurrentRow(), row(QStringLiteral("Karte.dwg")));
    }
    area->removeSubWindow(&owner_);
}

} // namespace
} // namespace tessarin::drawings::testing
