// The template page over a catalogue made from the installed dictionary:
// its binding to the given or the owner's server, its two edits, and the
// block choice.
#include "editor/editor_page.h"
#include "editor/pages/wdta_obj_verw_schab.h"
#include "gui/class_factory.h"
#include "page_owner_fixture.h"

#include <QLineEdit>

namespace tessarin::editor {

using namespace tessarin::editor::testing;

namespace {

using TemplatePage = PageOwnerTest;

TEST_F(TemplatePage, ShowsAndEditsTheTemplateFieldsOfTheDictionary) {
    makeDictionaryCatalogue(
        {{{"CODE_NR", "03001"}, {"FLAECHE", 3}, {"SCHAB_SYMB", "KREIS"}, {"SCHAB_FACT", "2.5"}},
         {{"CODE_NR", "03002"}, {"FLAECHE", 3}}});
    openServer();
    go("03001");
    // Created as the editor creates pages: by name, with the owner alone.
    std::unique_ptr<QObject> made(tessarin::gui::ClassFactory::create("WDTAOBJVERWSCHAB", &pageOwner));
    auto* page = qobject_cast<WDTAOBJVERWSCHAB*>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Server(), server.get());
    EXPECT_EQ(page->property("SCHAB_SYMB").toString(), "KREIS");
    EXPECT_EQ(page->property("SCHAB_FACT").toString(), "2.5");
    go("03002");
    EXPECT_EQ(page->property("SCHAB_SYMB").toString(), "");

    // Nothing to edit for the editor does not disable this page.
    state.NTOPO = tessarin::editor::EditorState::NoTopology;
    page->NOTIFY(EditorPage::PeriodicCheck);
    EXPECT_FALSE(page->ALLCONTROLSDISABLED());
    for (QWidget* control : page->GetAllChildren()) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }

    // The size is a bound edit: what is typed reaches the record.
    auto* size = page->findChild<QLineEdit*>("SCHAB_FACT");
    ASSERT_NE(size, nullptr);
    size->setText("4");
    emit size->textEdited("4");
    emit size->editingFinished();
    EXPECT_EQ(field("SCHAB_FACT").trimmed(), "4");
}

TEST_F(TemplatePage, AChosenBlockIsStoredByItsNameAndACancelKeepsTheField) {
    makeDictionaryCatalogue({{{"CODE_NR", "03001"}, {"FLAECHE", 3}, {"SCHAB_SYMB", "KREIS"}}});
    openServer({drawingFolder("vorlagen", {"Raute.dwg"})});
    go("03001");
    // A server given to the page is used instead of the owner's.
    tessarin::catalogue::dbObjVerw other(nullptr);
    ASSERT_TRUE(other.Seek(QStringLiteral("03001")));
    WDTAOBJVERWSCHAB page(&pageOwner, 0, &other);
    EXPECT_EQ(page.Server(), &other);

    chooseNextBlock("");
    page.PBSUCHEDWG();
    EXPECT_EQ(other.FieldGet("SCHAB_SYMB").toString().trimmed(), "KREIS");
    chooseNextBlock("Raute.dwg");
    page.PBSUCHEDWG();
    EXPECT_EQ(other.FieldGet("SCHAB_SYMB").toString().trimmed(), "RAUTE");
    EXPECT_EQ(page.property("SCHAB_SYMB").toString(), "RAUTE");
    other.Close();
}

} // namespace

} // namespace tessarin::editor
