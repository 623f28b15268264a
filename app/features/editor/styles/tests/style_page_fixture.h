#pragma once
// The style pages inside the real designation editor: a catalogue table
// with the structure the installation's data dictionary gives it, records
// described field by field, and the editor opened over it.
#include "dictionary_catalogue_fixture.h"
#include "editor/editor_tab_pages.h"

#include <QWidget>

#include <utility>

namespace tessarin::editor::testing {

class StylePageTest : public DictionaryCatalogueTest {
protected:
    // The standard profile's catalogue with these records.
    void makeStyleCatalogue(const QList<Record>& records) { makeDictionaryCatalogue(records); }
    // The page of that tab, made the visible one.
    template <class Page> Page& showPage(const QString& tab) {
        const QList<editor::EditorPageEntry>& pages = editor::editorPages();
        for (int i = 0; i < pages.size(); ++i) {
            if (pages.at(i).tab == tab) {
                editor->tabControl()->setCurrentIndex(i);
                auto* page = qobject_cast<Page*>(editor->Pages()->ATABS().at(i));
                EXPECT_NE(page, nullptr) << tab.toStdString();
                page->ensurePolished();
                return *page;
            }
        }
        ADD_FAILURE() << "no tab " << tab.toStdString();
        std::abort();
    }
    QString field(const char* name) const { return editor->SERVER()->FieldGet(name).toString(); }
    // The layer page's four sets as the user finds them, "GSFN" with "-"
    // for a closed one ("?" for one the page lacks).
    static QString openLayerSets(const QWidget& layerPage) {
        QString sets;
        for (const auto& [name, letter] : {std::pair{"GRBGRENZEN", 'G'}, std::pair{"GRBSW", 'S'},
                                           std::pair{"GRBFARBE", 'F'}, std::pair{"GRBNEUTRAL", 'N'}}) {
            const auto* group = layerPage.findChild<QWidget*>(QLatin1String(name));
            sets += group == nullptr     ? QLatin1Char('?')
                    : group->isEnabled() ? QLatin1Char(letter)
                                         : QLatin1Char('-');
        }
        return sets;
    }
    QStringList warnings(const QString& caption) const {
        QStringList texts;
        for (const gui::MessageBoxRequest& box : boxesWith(caption)) {
            texts << box.text;
        }
        return texts;
    }
};

} // namespace tessarin::editor::testing
