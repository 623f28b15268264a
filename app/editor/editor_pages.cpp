/*
 * Holds the editor's tab table and tool-tip order, and registers layout-only pages for page class
 * names that have no class of their own yet. Each placeholder is built from its generated layout,
 * takes the layout name formed from the class name plus "_PX", is named after the class and is
 * bound to the owner's server, so the editor can create it by name like any other page.
 */
#include "editor/editor_pages.h"

#include "editor/editor_page.h"
#include "editor_styles/style_pages.h"
#include "gui/class_factory.h"
#include "ui_wdta_obj_verw_darstellungbs.h"
#include "ui_wdta_obj_verw_darstrspoly.h"
#include "ui_wdta_obj_verw_info.h"
#include "ui_wdta_obj_verw_vp.h"

#include <functional>

namespace tessarin::editor {

namespace {

// A page built from its layout that edits no field yet.
template <class Layout> class PlaceholderPage : public EditorPage, private Layout {
public:
    // The generated Ui class is inherited privately, so setupUi can fill this very widget with
    // that layout's controls.
    PlaceholderPage(QWidget* owner, const QString& className)
        : EditorPage(owner, className + QStringLiteral("_PX")) {
        Layout::setupUi(this);
        // The object name is the registered class name, not the "_PX" layout name.
        setObjectName(className);
        bindToOwner();
    }
};

template <class Layout> gui::ClassFactory::Creator placeholder(const QString& className) {
    // The creator captures the class name by value, because the returned function is stored and
    // called long after this call ends.
    return [className](QWidget* owner) -> QObject* {
        return new PlaceholderPage<Layout>(owner, className);
    };
}

} // namespace

const QList<EditorPageEntry>& editorPages() {
    // A function-local static builds the table once, on first use, and hands out the same list
    // after that.
    static const QList<EditorPageEntry> pages{
        {"ART", "Topologie", "Festsetzungsart", "WDTAOBJVERWART"},
        {"DARSTELLUNG", "flächenhaft", "flächenhafte Festsetzungen parametrisieren",
         "WDTAOBJVERWDARSTELLUNG"},
        {"DARSTELL_LIN", "linear", "lineare Festsetzungen parametrisieren", "WDTAOBJVERWDARSTELLUNGLIN"},
        {"SBL", "Symbol",
         "Symbol für flächenhafte Festsetzungen mit Symbol und punktförmige Festsetzungen auswählen",
         "WDTAOBJVERWSYMBOLE"},
        {"SCHRAFFUR", "Schraffur", "Schraffuren für flächenhafte Festsetzungen einstellen",
         "WDTAOBJVERWSCHRAFF"},
        {"RS", "Randsignaturen", "Randsignaturen parametrisieren", "WDTAOBJVERWRS"},
        {"VP", "versetzte Polylinien", "versetzte Polyliniene parametrisieren", "WDTAOBJVERWVP"},
        {"BS", "breite/schmale Darst.", "Parameter für breite und schmale Darstellung einstellen",
         "WDTAOBJVERWDARSTELLUNGBS"},
        {"RSPOLY", "Randsign. mit Polylinie", "Randsignaturen mit Polylinienabschnitten parametrisieren",
         "WDTAOBJVERWDARSTRSPOLY"},
        {"LAYER", "Layer", "Layereinstellungen (Farben, Linientypen,...)", "WDTAOBJVERWLAYER"},
        {"INFO", "Info", "Rechtsgrundlagen und Informationen zur Festsetzung eingeben", "WDTAOBJVERWINFO"},
    };
    return pages;
}

const QStringList& editorPageTipOrder() {
    // This order differs from tab order only in "SBL", which moves from fourth place to just after
    // "RSPOLY".
    static const QStringList order{"ART", "DARSTELLUNG", "DARSTELL_LIN", "SCHRAFFUR", "RS",  "VP",
                                   "BS",  "RSPOLY",      "SBL",          "LAYER",     "INFO"};
    return order;
}

void registerPlaceholderPages() {
    // Style pages are registered first, so any of the names below that they register already keeps
    // its class.
    editor_styles::registerStylePages();
    const QList<std::pair<QString, std::function<gui::ClassFactory::Creator(const QString&)>>> layouts{
        {"WDTAOBJVERWVP", placeholder<Ui::WDTAOBJVERWVP_PX>},
        {"WDTAOBJVERWDARSTELLUNGBS", placeholder<Ui::WDTAOBJVERWDARSTELLUNGBS_PX>},
        {"WDTAOBJVERWDARSTRSPOLY", placeholder<Ui::WDTAOBJVERWDARSTRSPOLY_PX>},
        {"WDTAOBJVERWINFO", placeholder<Ui::WDTAOBJVERWINFO_PX>},
    };
    for (const auto& [className, makeCreator] : layouts) {
        if (!gui::ClassFactory::isRegistered(className)) {
            gui::ClassFactory::registerClass(className, makeCreator(className));
        }
    }
}

} // namespace tessarin::editor
