// The information page over a real project table: which change enables
// which save button, choosing folders, the warning question of "S&peichern",
// the description saved alone, names that are refused and a refused lock.
#include "base/project_lookup.h"
#include "project_test_support.h"
#include "projects/tab_info.h"
#include "support/other_workstation.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "win/upper_name.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QTextCursor>

namespace tessarin::projects::testing {
namespace {

// The fixture adds two projects, "Süd" and "Nord", and shows the information page on Nord's
// record. Süd is there only to collide with renames.
class InformationPageTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        other_ = addProject(QStringLiteral("Süd"));
        // addProject returns the record number, and "alt" becomes Nord's description.
        recno_ = addProject(QStringLiteral("Nord"), QStringLiteral("alt"));
        // The table is moved to Nord's record before the page is built. The page works on this
        // table through a pointer it does not own.
        projects_ = std::make_unique<tables::PM_DB>();
        ASSERT_TRUE(projects_->GoTo(recno_));
        page_ = std::make_unique<TAB_INFO>(nullptr, 0, projects_.get());
        page_->show();
    }
    // The page is destroyed before the table it points to.
    void TearDown() override {
        page_.reset();
        projects_.reset();
        ProjectTest::TearDown();
    }
    // setText does not emit textEdited. The signal is emitted here so the name counts as typed and
    // enables the save button.
    void typeName(const QString& name) {
        page_->NameEdit()->setText(name);
        emit page_->NameEdit()->textEdited(name);
    }
    // Types into the description as the keys do and leaves it.
    void typeDescription(const QString& text) {
        page_->InfoEdit()->selectAll();
        page_->InfoEdit()->insertPlainText(text);
        leave(page_->InfoEdit());
    }
    // A synthetic focus-out is sent straight to the control; real focus does not move.
    static void leave(QWidget* control) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(control, &out);
    }
    // The queued string answers the folder chooser. The result is read from the table object,
    // which already holds the choice before any save.
    QString chooseDrawingsFolder(const QString& chosen) {
        messages_->queueChoice(chosen);
        page_->PBSUCHEZ_PFAD();
        return projects_->FieldGetTrim("Z_PFAD").toString();
    }
    // As the comparisons with projects_ show below, storedField sees only values that were saved.
    QString stored(const QString& field) const { return storedField(recno_, field); }

    long other_ = 0;
    long recno_ = 0;
    std::unique_ptr<tables::PM_DB> projects_;
    std::unique_ptr<TAB_INFO> page_;
};

// Description changes enable only the description button, and name changes only the
// name-and-folders button.
TEST_F(InformationPageTest, EachGroupEnablesItsOwnSaveButton) {
    EXPECT_FALSE(page_->SaveButton()->isEnabled());
    EXPECT_FALSE(page_->SaveInfoButton()->isEnabled());
    EXPECT_EQ(page_->NameEdit()->text(), QStringLiteral("Nord"));
    EXPECT_EQ(page_->InfoEdit()->toPlainText(), QStringLiteral("alt"));

    page_->InfoEdit()->setPlainText(QStringLiteral("neu"));
    EXPECT_TRUE(page_->SaveInfoButton()->isEnabled());
    EXPECT_FALSE(page_->SaveButton()->isEnabled());

    // The description button is disabled by hand so that the name edit is seen to leave it alone.
    page_->SaveInfoButton()->setEnabled(false);
    typeName(QStringLiteral("Nordost"));
    EXPECT_TRUE(page_->SaveButton()->isEnabled());
    EXPECT_FALSE(page_->SaveInfoButton()->isEnabled());
}

TEST_F(InformationPageTest, AChosenFolderEndsWithASeparator) {
    const QString plan = path(QStringLiteral("Plan"));
    QDir().mkpath(plan);
    const struct {
        QString chosen;
        QString field;
    } cases[] = {
        {plan, plan + u'/'},
        {plan + u'/', plan + u'/'},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(chooseDrawingsFolder(c.chosen), c.field);
        EXPECT_EQ(page_->FolderEdit(QStringLiteral("Z_PFAD"))->text(), c.field);
    }
    EXPECT_EQ(messages_->choosers().first().caption, QStringLiteral("Bitte Verzeichnis wählen"));
    EXPECT_TRUE(page_->SaveButton()->isEnabled());
    // Choosing a folder updates the page and the table object but writes nothing until a save.
    EXPECT_EQ(stored(QStringLiteral("Z_PFAD")),
              projectFolder(QStringLiteral("Nord"), QStringLiteral("Z_PFAD")))
        << "nothing is written before a save";

    // A cancelled choice changes nothing.
    page_->SaveButton()->setEnabled(false);
    // No choice is queued, so the chooser counts as cancelled.
    page_->PBSUCHER_PFAD();
    EXPECT_FALSE(page_->SaveButton()->isEnabled());
    EXPECT_EQ(projects_->FieldGetTrim("R_PFAD").toString(),
              projectFolder(QStringLiteral("Nord"), QStringLiteral("R_PFAD")));
}

// A rename is stored as the name's line shows it: the line takes no more
// than the project table's 256 characters, typed or pasted (a longer paste
// is refused whole with a box naming its length and the limit), and a
// letter spelled with a combining accent is stored as the letter. A chosen
// folder longer than its field is refused with a box naming the limit;
// nothing is cut to fit.
TEST_F(InformationPageTest, ANameOrFolderIsStoredAsShownOrRefusedNeverCut) {
    // This is 21 characters times 15, which gives 315. The box reports 314 because the trailing
    // blank is not counted.
    const QString pasted = QStringLiteral("Nordfeld am Mühlbach ").repeated(15);
    ASSERT_EQ(pasted.size(), 315);
    messages_->clear();
    page_->NameEdit()->selectAll();
    page_->NameEdit()->insert(pasted);
    QCoreApplication::processEvents(); // the refusal is told from the event loop
    // The whole paste is refused, so the line keeps "Nord" rather than a cut-down text.
    EXPECT_EQ(page_->NameEdit()->text(), QStringLiteral("Nord"));
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(
        messages_->boxes().first().text,
        QStringLiteral("Der Wert für das Feld „Name“ ist 314 Zeichen lang; das Feld fasst höchstens 256 "
                       "Zeichen."))
        << "the blank at its end does not count, and the field is named by its label";
    EXPECT_EQ(stored(QStringLiteral("NAME")), QStringLiteral("Nord"));

    // Exactly 256 characters are accepted. A decomposed "e" plus accent is stored as the composed
    // letter.
    const struct {
        QString pasted;
        QString stored;
    } cases[] = {
        {pasted.left(256), pasted.left(256)},
        {QStringLiteral("Cafe\u0301 am Ma\u0308rchenbrunnen"), QStringLiteral("Café am Märchenbrunnen")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        messages_->clear();
        page_->NameEdit()->selectAll();
        page_->NameEdit()->insert(c.pasted);
        emit page_->NameEdit()->textEdited(page_->NameEdit()->text());
        // Yes answers the warning and No answers the question to close the project, which makes
        // two boxes per case.
        messages_->queueAnswer(QMessageBox::Yes);
        messages_->queueAnswer(QMessageBox::No);
        page_->PB_CHANGE();
        EXPECT_EQ(stored(QStringLiteral("NAME")), c.stored);
        // The line may still hold the decomposed form, so it is compared after NFC normalization.
        EXPECT_EQ(page_->NameEdit()->text().normalized(QString::NormalizationForm_C), c.stored);
        EXPECT_EQ(messages_->boxes().size(), 2) << "the warning and the question to close";
    }

    messages_->clear();
    const QString folder =
        path(QString(100, u'a') + u'/' + QString(100, u'b') + u'/' + QString(50, u'c')) + u'/';
    ASSERT_GT(folder.size(), 256);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString before = page_->FolderEdit(QStringLiteral("Z_PFAD"))->text();
    chooseDrawingsFolder(folder);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).caption, QStringLiteral("Wert übernehmen"));
    EXPECT_EQ(messages_->boxes().at(0).text,
              QStringLiteral("Die Daten wurden nicht gespeichert:\r\nDer Wert für das Feld Z_PFAD ist %1 "
                             "Zeichen lang; das Feld fasst höchstens 256 Zeichen.")
                  .arg(folder.size()));
    EXPECT_EQ(page_->FolderEdit(QStringLiteral("Z_PFAD"))->text(), before);
    // The refused folder leaves both the edit and the table object unchanged.
    EXPECT_FALSE(projects_->Changed());
}

// No to the warning resets name and folders. The unsaved description stays on the page with its
// button enabled.
TEST_F(InformationPageTest, NoToTheWarningRestoresNameAndFoldersButKeepsTheDescription) {
    const QString original = projectFolder(QStringLiteral("Nord"), QStringLiteral("Z_PFAD"));
    chooseDrawingsFolder(QStringLiteral("/"));
    typeName(QStringLiteral("Nordost"));
    page_->InfoEdit()->setPlainText(QStringLiteral("neu"));
    messages_->queueAnswer(QMessageBox::No);
    page_->PB_CHANGE();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().first().kind, gui::BoxKind::Question);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Projektänderungen"));
    EXPECT_TRUE(messages_->boxes().first().text.endsWith(
        QStringLiteral("werden!\r\nWollen Sie die Änderungen trotzdem speichern?")));
    EXPECT_EQ(page_->FolderEdit(QStringLiteral("Z_PFAD"))->text(), original);
    EXPECT_EQ(page_->NameEdit()->text(), QStringLiteral("Nord"));
    EXPECT_EQ(page_->InfoEdit()->toPlainText(), QStringLiteral("neu"));
    EXPECT_FALSE(page_->SaveButton()->isEnabled());
    EXPECT_TRUE(page_->SaveInfoButton()->isEnabled());
    // The description is not written by PB_CHANGE.
    EXPECT_EQ(stored(QStringLiteral("INFO")), QStringLiteral("alt"));
}

// Yes writes name and folders but not the description. A second question offers to close the
// project.
TEST_F(InformationPageTest, YesSavesNameAndFoldersOnly) {
    chooseDrawingsFolder(QStringLiteral("/"));
    typeName(QStringLiteral("Nordost"));
    page_->InfoEdit()->setPlainText(QStringLiteral("neu"));
    messages_->queueAnswer(QMessageBox::Yes);
    messages_->queueAnswer(QMessageBox::No);
    page_->PB_CHANGE();
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_TRUE(
        messages_->boxes().last().text.endsWith(QStringLiteral("Soll ich das Projekt jetzt schliessen?")));
    EXPECT_EQ(stored(QStringLiteral("Z_PFAD")), QStringLiteral("/"));
    EXPECT_EQ(stored(QStringLiteral("NAME")), QStringLiteral("Nordost"));
    EXPECT_EQ(stored(QStringLiteral("INFO")), QStringLiteral("alt"));
    EXPECT_FALSE(page_->SaveButton()->isEnabled());
    EXPECT_EQ(page_->InfoEdit()->toPlainText(), QStringLiteral("neu"));
}

// PB_CHANGEINFO writes only INFO and asks nothing, even with a folder change pending.
TEST_F(InformationPageTest, TheDescriptionIsSavedWithoutAPendingFolderChange) {
    chooseDrawingsFolder(QStringLiteral("/"));
    page_->InfoEdit()->setPlainText(QStringLiteral("neu"));
    page_->PB_CHANGEINFO();
    EXPECT_TRUE(messages_->boxes().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("INFO")), QStringLiteral("neu"));
    EXPECT_EQ(stored(QStringLiteral("Z_PFAD")),
              projectFolder(QStringLiteral("Nord"), QStringLiteral("Z_PFAD")));
    EXPECT_FALSE(page_->SaveInfoButton()->isEnabled());
    // The folder change stays on the page for "S&peichern".
    EXPECT_TRUE(page_->SaveButton()->isEnabled());
    EXPECT_EQ(page_->FolderEdit(QStringLiteral("Z_PFAD"))->text(), QStringLiteral("/"));
}

// A blank name is refused. A name matching another project while ignoring case and trailing blanks
// is refused too, and the box names that project as it is stored.
TEST_F(InformationPageTest, ANameThatIsBlankOrAnotherProjectsIsRefused) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"  ", "Bitte geben Sie einen Projektnamen ein!"},
        {"süd ", "Ein Projekt mit dem Namen Süd gibt es bereits!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_->clear();
        typeName(QString::fromUtf8(c.name));
        messages_->queueAnswer(QMessageBox::Yes);
        page_->PB_CHANGE();
        // The two boxes are the warning question answered Yes and then the refusal. The typed name
        // stays so it can be corrected.
        ASSERT_EQ(messages_->boxes().size(), 2);
        EXPECT_EQ(messages_->boxes().last().kind, gui::BoxKind::Warning);
        EXPECT_EQ(messages_->boxes().last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(stored(QStringLiteral("NAME")), QStringLiteral("Nord"));
        EXPECT_EQ(page_->NameEdit()->text(), QString::fromUtf8(c.name));
        EXPECT_TRUE(page_->SaveButton()->isEnabled());
    }
    // The project's own name in another case is its own.
    messages_->clear();
    // A different case of the project's own name is not a clash, so it is stored.
    typeName(QStringLiteral("NORD"));
    messages_->queueAnswer(QMessageBox::Yes);
    messages_->queueAnswer(QMessageBox::No);
    page_->PB_CHANGE();
    EXPECT_EQ(stored(QStringLiteral("NAME")), QStringLiteral("NORD"));
}

// Renaming compares with the other projects' names as the table's UPPER()
// made them ("ß" and "µ" stay), so that another project's name in another
// case is refused and the project's own new name is found again by it; and
// with their project keys (umlauts and "ß" spelled out, blanks as "_",
// upper case), which the CAD side knows them by: a name whose key another
// project has is refused naming that project, while the project's own key
// stays its own.
TEST_F(InformationPageTest, ARenameFindsNamesWithSharpSMicroAndUmlautsByTheirKeys) {
    // These three projects add names containing "ß", "µ" and umlauts for the key and case
    // comparisons.
    addProject(QStringLiteral("Große Straße 5"));
    addProject(QStringLiteral("µ-Raster Mühlweg"));
    addProject(QStringLiteral("Öko-Quartier"));
    const QString sharedKey = QStringLiteral("Der Projektname >%1< ergibt denselben Projektschlüssel %2 wie "
                                             "das Projekt >%3<, das es bereits gibt!");
    // The cases run in order, so each name stored becomes the project's own for the next case.
    // "Große Straße 7" is stored first. The next two then match its own upper-case form and its
    // own key, "GROSSE_STRASSE_7".
    const struct {
        const char* name;
        QString refusal; // "" when the name is stored
    } cases[] = {
        {"GROßE straße 5", QStringLiteral("Ein Projekt mit dem Namen Große Straße 5 gibt es bereits!")},
        {"µ-RASTER MÜHLWEG", QStringLiteral("Ein Projekt mit dem Namen µ-Raster Mühlweg gibt es bereits!")},
        {"Grosse_Strasse 5",
         sharedKey.arg(QStringLiteral("Grosse_Strasse 5"), QStringLiteral("GROSSE_STRASSE_5"),
                       QStringLiteral("Große Straße 5"))},
        {"Oeko-Quartier", sharedKey.arg(QStringLiteral("Oeko-Quartier"), QStringLiteral("OEKO-QUARTIER"),
                                        QStringLiteral("Öko-Quartier"))},
        {"sued", sharedKey.arg(QStringLiteral("sued"), QStringLiteral("SUED"), QStringLiteral("Süd"))},
        {"Große Straße 7", {}},
        {"GROßE STRAßE 7", {}},
        {"Grosse Strasse 7", {}}, // the key of its own name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        messages_->clear();
        typeName(name);
        messages_->queueAnswer(QMessageBox::Yes);
        messages_->queueAnswer(QMessageBox::No);
        page_->PB_CHANGE();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(stored(QStringLiteral("NAME")), name);
            // upperName of the new name must find Nord's record again, which shows the stored name
            // and the lookup agree.
            const auto found = base::findProject(win::upperName(name));
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->recno, recno_);
        } else {
            ASSERT_EQ(messages_->boxes().size(), 2);
            EXPECT_EQ(messages_->boxes().last().kind, gui::BoxKind::Warning);
            EXPECT_EQ(messages_->boxes().last().text, c.refusal);
            EXPECT_EQ(stored(QStringLiteral("NAME")), QStringLiteral("Nord"));
            EXPECT_TRUE(page_->SaveButton()->isEnabled());
        }
    }
}

// The project table holds Windows-1252: a name, description or folder
// holding a character it cannot store is refused as it is entered, with a
// box naming the character. A typed name or description stays as typed, its
// button enabled, to be corrected; a save writes nothing of it and asks
// nothing.
TEST_F(InformationPageTest, TextTheProjectTableCannotStoreIsRefusedAsItIsEntered) {
    // A snapshot of every file below vuv() proves later that the refused saves wrote nothing.
    const auto before = tessarin::testing::filesBelow(vuv());
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // refusalOf builds the expected box text for each case from the field label and the case's
        // data.
        const auto refusal = [&c](const char* field) {
            return QString::fromStdString(
                tessarin::testing::refusalOf(std::string("Der Wert für das Feld ") + field, c));
        };

        messages_->clear();
        typeName(text);
        // The name's check runs on editingFinished, which is emitted by hand because the edit
        // never loses focus.
        emit page_->NameEdit()->editingFinished();
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().last().caption, QStringLiteral("Eingabe"));
        EXPECT_EQ(messages_->boxes().last().text, refusal("„Name“"));
        EXPECT_EQ(page_->NameEdit()->text(), text);

        const QString description = QStringLiteral("alt\n") + text + QStringLiteral("\ndritte Zeile");
        typeDescription(description);
        ASSERT_EQ(messages_->boxes().size(), 2);
        EXPECT_EQ(messages_->boxes().last().text, refusal("„Beschreibung“"));
        EXPECT_EQ(page_->InfoEdit()->toPlainText(), description);

        const QString folder = path(text);
        ASSERT_TRUE(QDir().mkpath(folder));
        // A folder containing the text is created and chosen. Its refusal has the "Wert
        // übernehmen" caption and leaves the edit and the table object unchanged.
        chooseDrawingsFolder(folder);
        ASSERT_EQ(messages_->boxes().size(), 3);
        EXPECT_EQ(messages_->boxes().last().caption, QStringLiteral("Wert übernehmen"));
        EXPECT_EQ(messages_->boxes().last().text,
                  QStringLiteral("Die Daten wurden nicht gespeichert:\r\n") + refusal("Z_PFAD"));
        EXPECT_EQ(page_->FolderEdit(QStringLiteral("Z_PFAD"))->text(),
                  projectFolder(QStringLiteral("Nord"), QStringLiteral("Z_PFAD")));
        EXPECT_FALSE(projects_->Changed());

        // Saved by the next action: the refusals are told again, no question
        // about the folders comes, and the texts stay.
        QCoreApplication::processEvents();
        page_->PB_CHANGE();
        page_->PB_CHANGEINFO();
        // Boxes 4 and 5 repeat the two refusals. No warning question appears, because no folder
        // change was accepted.
        ASSERT_EQ(messages_->boxes().size(), 5);
        EXPECT_EQ(messages_->boxes().at(3).text, refusal("„Name“"));
        EXPECT_EQ(messages_->boxes().at(4).text, refusal("„Beschreibung“"));
        EXPECT_EQ(page_->NameEdit()->text(), text);
        EXPECT_EQ(page_->InfoEdit()->toPlainText(), description);
        EXPECT_TRUE(page_->SaveButton()->isEnabled());
        EXPECT_TRUE(page_->SaveInfoButton()->isEnabled());
        EXPECT_TRUE(page_->HasUnsavedChanges());
        // SaveRefused stays false here; the test with the lock sets it.
        EXPECT_FALSE(page_->SaveRefused());
        EXPECT_TRUE(tessarin::testing::filesBelow(vuv()) == before) << "the project table changed";

        // DropChanges restores the stored name and description and clears the unsaved state.
        page_->DropChanges();
        EXPECT_EQ(page_->NameEdit()->text(), QStringLiteral("Nord"));
        EXPECT_EQ(page_->InfoEdit()->toPlainText(), QStringLiteral("alt"));
        EXPECT_FALSE(page_->HasUnsavedChanges());
    }
}

// Corrected after the box, the description is saved as then typed.
TEST_F(InformationPageTest, ADescriptionCorrectedAfterItsRefusalIsSaved) {
    // The middle line holds letters the table cannot store, so leaving the description shows one
    // box.
    typeDescription(QStringLiteral("Erste Zeile\nŁąka Nord\ndritte Zeile"));
    ASSERT_EQ(messages_->boxes().size(), 1);
    QTextCursor cursor = page_->InfoEdit()->document()->find(QStringLiteral("Łą"));
    ASSERT_FALSE(cursor.isNull());
    // The found letters are replaced in place. The second focus-out then passes the check, so the
    // save adds no box.
    cursor.insertText(QStringLiteral("La"));
    leave(page_->InfoEdit());
    page_->PB_CHANGEINFO();
    EXPECT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(stored(QStringLiteral("INFO")), QStringLiteral("Erste Zeile\nLaka Nord\ndritte Zeile"));
    EXPECT_FALSE(page_->SaveInfoButton()->isEnabled());
}

// Another table object holds the record lock, so the save is refused. The edits and the button
// stay, and SaveRefused is set until a later save succeeds.
TEST_F(InformationPageTest, ARefusedLockKeepsTheEditsAndTheButton) {
    tables::PM_DB other;
    // While this lock is held, the page's own save cannot lock the record.
    ASSERT_TRUE(other.RLock(recno_));
    chooseDrawingsFolder(QStringLiteral("/"));
    messages_->queueAnswer(QMessageBox::Yes);
    page_->PB_CHANGE();
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(
        messages_->boxes().last().text,
        QStringLiteral("Der Datensatz wird gerade an einem anderen Arbeitsplatz bearbeitet, Daten nicht "
                       "gespeichert!"));
    EXPECT_TRUE(page_->SaveRefused());
    EXPECT_TRUE(page_->SaveButton()->isEnabled());
    EXPECT_EQ(page_->FolderEdit(QStringLiteral("Z_PFAD"))->text(), QStringLiteral("/"));
    EXPECT_EQ(stored(QStringLiteral("Z_PFAD")),
              projectFolder(QStringLiteral("Nord"), QStringLiteral("Z_PFAD")));

    // After unlocking, the same pending edits are saved without being entered again.
    ASSERT_TRUE(other.Unlock(recno_));
    messages_->queueAnswer(QMessageBox::Yes);
    messages_->queueAnswer(QMessageBox::No);
    page_->PB_CHANGE();
    EXPECT_EQ(stored(QStringLiteral("Z_PFAD")), QStringLiteral("/"));
    EXPECT_FALSE(page_->SaveRefused());
    EXPECT_FALSE(page_->SaveButton()->isEnabled());
}

// The record is deleted through another workstation's access, which returns 0. Both kinds of save
// then fail with the same box, and the page keeps what was typed.
TEST_F(InformationPageTest, AProjectDeletedAtAnotherWorkstationTakesNoEditAndTheBoxSaysSo) {
    ASSERT_EQ(tessarin::testing::deleteElsewhere(projects_->FileSpec().filePath().toStdString(), recno_,
                                                 projects_->Driver().toStdString()),
              0);
    const QString gone =
        QStringLiteral("Die Daten wurden nicht gespeichert:\r\nDer Datensatz wurde inzwischen "
                       "an einem anderen Arbeitsplatz gelöscht (PROJEKTE.DBF).");

    page_->InfoEdit()->setPlainText(QStringLiteral("Beschreibung von Platz 2"));
    page_->PB_CHANGEINFO();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().last().caption, QStringLiteral("Änderungen speichern"));
    EXPECT_EQ(messages_->boxes().last().text, gone);
    EXPECT_EQ(page_->InfoEdit()->toPlainText(), QStringLiteral("Beschreibung von Platz 2"));
    EXPECT_TRUE(page_->SaveInfoButton()->isEnabled());
    EXPECT_TRUE(page_->SaveRefused());

    // Name and folders alike; the description typed before stays too.
    typeName(QStringLiteral("Gleichplatz"));
    messages_->queueAnswer(QMessageBox::Yes);
    page_->PB_CHANGE();
    // The three boxes are the description's refusal, the warning question, and the name's refusal.
    ASSERT_EQ(messages_->boxes().size(), 3);
    EXPECT_EQ(messages_->boxes().last().text, gone);
    EXPECT_EQ(page_->NameEdit()->text(), QStringLiteral("Gleichplatz"));
    EXPECT_EQ(page_->InfoEdit()->toPlainText(), QStringLiteral("Beschreibung von Platz 2"));
    EXPECT_TRUE(page_->SaveButton()->isEnabled());

    // Neither the name nor the description reached the deleted record.
    EXPECT_EQ(stored(QStringLiteral("NAME")), QStringLiteral("Nord"));
    EXPECT_EQ(stored(QStringLiteral("INFO")), QStringLiteral("alt"));
}

// Without dirsel.bmp in vuv(), the six folder buttons show "..." and no icon. A page built after
// the picture is saved shows the icon and no text.
TEST_F(InformationPageTest, TheFolderButtonsShowTheProgramsPictureWhenThereIsOne) {
    for (QPushButton* button : page_->FolderButtons()) {
        EXPECT_EQ(button->text(), QStringLiteral("..."));
        EXPECT_TRUE(button->icon().isNull());
    }
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(picture.save(vuv() + QStringLiteral("dirsel.bmp"), "BMP"));
    // The picture is looked at when a page is built, so a new page is made. The page_ from SetUp
    // is not checked again.
    TAB_INFO page(nullptr, 0, projects_.get());
    page.show();
    ASSERT_EQ(page.FolderButtons().size(), 6);
    for (QPushButton* button : page.FolderButtons()) {
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_FALSE(button->icon().isNull());
    }
}

} // namespace
} // namespace tessarin::projects::testing
