#pragma once
// The topology, area and linear pages inside the real editor: over the
// catalogue the installation delivers (copied into the standard profile's
// table), or over a small catalogue made for the case at hand. Pages are
// shown as the user shows them, by selecting their tab.
#include "editor/pages/wdta_obj_verw_art.h"
#include "editor/pages/wdta_obj_verw_darstellung.h"
#include "editor/pages/wdta_obj_verw_darstellunglin.h"
#include "installed_catalogue_fixture.h"

namespace tessarin::editor::testing {

class RepresentationPagesTest : public CatalogueInstallTest {
protected:
    // The editor, shown, on the record of `code`, with page `number` on top.
    template <class Page> Page& showPage(const QString& code, int number) {
        if (editor == nullptr) {
            open();
            owner.resize(900, 520);
            editor->resize(900, 520);
            owner.show();
        }
        editor->selectCode(code);
        EXPECT_EQ(current(), code);
        editor->tabControl()->setCurrentIndex(number - 1);
        auto* page = qobject_cast<Page*>(editor->Pages()->ATABS().at(number - 1));
        EXPECT_NE(page, nullptr);
        page->ensurePolished();
        return *page;
    }

    // The editor's check, as its timer runs it.
    void periodicCheck() { editor->CHKPBSAVE(); }

    QString field(const char* name) const { return editor->SERVER()->FieldGet(name).toString().trimmed(); }
    EditorState& state() const { return *editor->STATE(); }
    QList<gui::MessageBoxRequest> editBoxes() const {
        return boxesWith(QStringLiteral("Festsetzung bearbeiten"));
    }

    // A catalogue of designations made for a case, one row per record with
    // the values in this field order.
    static harrowin::FieldList pageFields() {
        return {{"CODE_NR", "C", 5, 0},   {"TYPUS", "C", 40, 0},   {"FLAECHE", "N", 1, 0},
                {"MODE", "C", 6, 0},      {"MITSYMB", "C", 1, 0},  {"DARST_N_SW", "C", 1, 0},
                {"DARST_N_F", "C", 1, 0}, {"RSFP1VSZ", "N", 2, 0}, {"SYMB", "C", 30, 0},
                {"SYMB2", "C", 30, 0},    {"RSFP1ABR", "C", 6, 0}, {"RSFP1BREIT", "C", 6, 0},
                {"USERMOD", "L", 1, 0}};
    }
    void makePageCatalogue(const QList<QVariantList>& rows,
                           const harrowin::FieldList& fields = pageFields()) {
        makeTable(QStringLiteral("DODIRID.DBF"), fields, rows);
        catalogue::dbObjVerw(nullptr).Close();
    }
};

} // namespace tessarin::editor::testing
