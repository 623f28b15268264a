// The information page over the installed catalogue: legal bases,
// description and weightings of every kind of designation.
#include "editor/pages/wdta_obj_verw_info.h"
#include "installed_catalogue_fixture.h"
#include "support/table_letters.h"

#include <QKeyEvent>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

class InformationPage : public InstalledCatalogueTest {};

TEST_F(InformationPage, EveryDesignationAndHeadingCanBeDescribedButNotAChapter) {
    open();
    auto& page = showPage<WDTAOBJVERWINFO>(InformationTab);
    const QStringList all = [&page] {
        QStringList names;
        for (const QWidget* child : page.GetAllChildren()) {
            names << child->objectName();
        }
        names.sort();
        return names;
    }();
    struct Case {
        const char* code;
        bool enabled;
    };
    // Chapter, group heading, area, line, point, the root, and a chapter
    // followed by a designation.
    for (const Case& c : {Case{"01000", false}, Case{"01100", true}, Case{"01101", true}, Case{"03004", true},
                          Case{"02001", true}, Case{"", false}, Case{"03005", true}}) {
        SCOPED_TRACE(c.code);
        if (*c.code == '\0') {
            editor->Tree()->setCurrentIndex(editor->TreeItems()->root());
        } else {
            editor->selectCode(c.code);
        }
        EXPECT_EQ(enabledControls(page), c.enabled ? all : QStringList());
        EXPECT_TRUE(control(page, "CHKDUMMY")->isHidden());
        editor->CHKPBSAVE();
        EXPECT_EQ(page.ALLCONTROLSDISABLED(), !c.enabled);
    }
}

TEST_F(InformationPage, ShowsAndKeepsTheDescriptiveFields) {
    open();
    editor->selectCode("01102");
    auto& page = showPage<WDTAOBJVERWINFO>(InformationTab);
    EXPECT_EQ(control<QLineEdit>(page, "RECHT")->text().trimmed(),
              QStringLiteral("§ 9 Abs. 1 Nr. 1 BauGB, § 3 BauNVO"));
    EXPECT_EQ(control<QLineEdit>(page, "RECHT2")->text().trimmed(),
              QStringLiteral("PlanZV 1990, Anlage Nr. 1.1.2"));
    type(control<QLineEdit>(page, "BESCHR"), QStringLiteral("Gebiete, die dem Wohnen dienen"));
    type(control<QLineEdit>(page, "WERT1"), QStringLiteral("3"));
    type(control<QLineEdit>(page, "WERT3"), QStringLiteral("12"));
    editor->PBSAVE();
    EXPECT_EQ(stored("01102", "BESCHR"), QStringLiteral("Gebiete, die dem Wohnen dienen"));
    EXPECT_EQ(stored("01102", "WERT1"), QStringLiteral("3"));
    EXPECT_EQ(stored("01102", "WERT3"), QStringLiteral("12"));

    // Another record shows its own values.
    editor->selectCode("03004");
    EXPECT_EQ(control<QLineEdit>(page, "RECHT")->text().trimmed(), QStringLiteral("§ 23 Abs. 2 BauNVO"));
    EXPECT_EQ(control<QLineEdit>(page, "BESCHR")->text().trimmed(), QString());
}

// "Übernehmen" is offered with the first key typed into a field of the page
// or of the editor, while the field still has the focus, and saving takes
// what was typed.
TEST_F(InformationPage, TypingOffersSavingBeforeTheFieldIsLeft) {
    open();
    editor->selectCode("01102");
    auto& page = showPage<WDTAOBJVERWINFO>(InformationTab);
    editor->CHKPBSAVE();
    ASSERT_FALSE(editor->saveButton()->isEnabled());
    const auto typeKey = [](QLineEdit* edit, Qt::Key key, const QString& text) {
        edit->setFocus();
        edit->end(false);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &release);
    };
    typeKey(control<QLineEdit>(page, "BESCHR"), Qt::Key_W, QStringLiteral("W"));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->SERVER()->Changed()) << "the field has not been left";
    // The periodic check keeps the offer while the edit waits.
    editor->CHKPBSAVE();
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    editor->PBSAVE();
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_TRUE(stored("01102", "BESCHR").endsWith(u'W'));

    typeKey(editor->nameEdit(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    editor->PBSAVE();
    EXPECT_TRUE(stored("01102", "TYPUS").endsWith(u'x'));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
}

// A description, a legal basis or the designation itself holding a letter
// the catalogue cannot store: the save is refused with a box naming the
// letter, the text stays as typed and pending, and nothing is written; the
// editor's closing asks once, without telling the refusal first, and Yes
// tells it again and keeps the editor open on the text. Corrected, the text
// is saved.
TEST_F(InformationPage, ARefusedTextStaysAsTypedUntilItIsCorrected) {
    open();
    editor->selectCode("01102");
    auto& page = showPage<WDTAOBJVERWINFO>(InformationTab);
    const struct {
        const char* field;
        const char* label; // as the window shows it
        QLineEdit* edit;
    } cases[] = {
        {"BESCHR", "Beschreibung", control<QLineEdit>(page, "BESCHR")},
        {"RECHT2", "Rechtsgrundlage 2", control<QLineEdit>(page, "RECHT2")},
        {"TYPUS", "Festsetzung", editor->nameEdit()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        const QString before = stored("01102", field);
        const QString typed = QString::fromUtf8(tessarin::testing::kUnstorableTexts[0].text);
        messages->clear();
        QCoreApplication::processEvents();
        type(c.edit, typed);
        editor->PBSAVE();
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Eingabe"));
        EXPECT_EQ(messages->boxes().first().text, QString::fromStdString(tessarin::testing::refusalOf(
                                                      "Der Wert für das Feld „" + std::string(c.label) + "“",
                                                      tessarin::testing::kUnstorableTexts[0])));
        EXPECT_EQ(c.edit->text(), typed);
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        EXPECT_EQ(stored("01102", field), before);

        QCoreApplication::processEvents();
        messages->queueAnswer(QMessageBox::Yes);
        EXPECT_FALSE(editor->QUERYCLOSE());
        const QStringList captions = [this] {
            QStringList all;
            for (const gui::MessageBoxRequest& box : messages->boxes()) {
                all << box.caption;
            }
            return all;
        }();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Eingabe"), QStringLiteral("Objektverwaltung"),
                                         QStringLiteral("Eingabe")}));
        EXPECT_EQ(c.edit->text(), typed);
        EXPECT_EQ(stored("01102", field), before);

        type(c.edit, QStringLiteral("Laka am Wasser"));
        editor->PBSAVE();
        EXPECT_EQ(messages->boxes().size(), 3);
        EXPECT_EQ(stored("01102", field), QStringLiteral("Laka am Wasser"));
        EXPECT_FALSE(editor->saveButton()->isEnabled());
    }
}

TEST_F(InformationPage, ShowingThePagePutsTheFocusIntoTheFirstLegalBasis) {
    open();
    showEditor();
    editor->selectCode("01101");
    auto& page = showPage<WDTAOBJVERWINFO>(InformationTab);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->focusWidget(), control(page, "RECHT"));
    screenshot(QStringLiteral("info"));
}

} // namespace

} // namespace tessarin::editor
