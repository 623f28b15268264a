/*
 * Two fixed tables for the editor's tabs, each built on the first call and handed out by
 * reference. editorPages holds the eleven entries in tab order; editorPageTipOrder lists the same
 * names in another order, with SBL after RSPOLY instead of fourth.
 */
#include "editor/editor_pages.h"

namespace tessarin::editor {

const QList<EditorPageEntry>& editorPages() {
    // The function-local static is built once, on first use, so callers may keep the returned
    // reference for the rest of the program.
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
    // Every name here must match a tab of editorPages; a name that matches none has no page for
    // its tool tip.
    static const QStringList order{"ART", "DARSTELLUNG", "DARSTELL_LIN", "SCHRAFFUR", "RS",  "VP",
                                   "BS",  "RSPOLY",      "SBL",          "LAYER",     "INFO"};
    return order;
}

} // namespace tessarin::editor
