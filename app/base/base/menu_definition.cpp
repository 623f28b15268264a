/*
 * Builds menus as plain data. menuItem fills an entry of the default Item kind, menuSeparator sets
 * only the Separator kind, and menuPopup starts from an item and turns it into a popup that holds
 * its child entries. Each definition is a function-local static, built once on the first call and
 * returned by reference, so every caller shares the same object for the program's life. Each tool
 * bar entry refers to a menu item by id and to an image position in the named strip. Empty braces
 * give itemId 0, which isSeparator treats as a separator.
 */
#include "base/menu_definition.h"

namespace tessarin::base {

// The arguments come in the order id, caption, command, description, shortcut, which is not the
// field order of MenuEntry. kind and enabled keep their struct defaults, Item and true.
MenuEntry menuItem(int id, const QString& caption, const QString& command, const QString& description,
                   const QString& shortcut) {
    MenuEntry entry;
    entry.id = id;
    entry.caption = caption;
    entry.command = command;
    entry.description = description;
    entry.shortcut = shortcut;
    return entry;
}

// A separator keeps id 0 and empty texts, so only its kind sets it apart.
MenuEntry menuSeparator() {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Separator;
    return entry;
}

// Reuses menuItem for the shared fields, so a popup never gets a shortcut. The item list is taken
// by value and moved into the entry.
MenuEntry menuPopup(int id, const QString& caption, const QString& command, QList<MenuEntry> items,
                    bool enabled, const QString& description) {
    MenuEntry entry = menuItem(id, caption, command, description);
    entry.kind = MenuEntry::Kind::Popup;
    entry.enabled = enabled;
    entry.items = std::move(items);
    return entry;
}

// A tool bar button runs the item whose id is its second value: {4, 32001, ...} draws strip image
// 4 on a button that runs DATEIPROJEKTEXPLORER. The Anwendungen popup is built disabled by passing
// false. Fenster's description is the sixth argument of menuPopup and comes after the enabled
// flag, which is why true is written out there.
const MenuDefinition& emptyShellMenuDefinition() {
    // Each accelerator is shown on the item it runs: Ctrl+O belongs to the
    // project explorer, so "Aktuelles Profil bearbeiten" carries none.
    static const MenuDefinition menu{
        QStringLiteral("EMPTYSHELLMENU"),
        {
            menuPopup(
                26477, "&Datei", "FILE",
                {
                    menuItem(32001, "&Projektexplorer", "DATEIPROJEKTEXPLORER", "Projektmanager starten",
                             "Ctrl+O"),
                    menuItem(26479, "Projekt &neu", "DATEIPROJEKTNEU", "Neues Projekt anlegen", "Ctrl+N"),
                    menuItem(26480, "Projekt &löschen", "WDLGPROJEKTLOESCHEN", "Löschen eines Projektes",
                             "Ctrl+L"),
                    menuItem(26481, "Projekt &schließen", "CLOSEPROJEKT", {}, "Ctrl+F4"),
                    menuSeparator(),
                    menuItem(32007, "&Beenden", "AUSIS", "Kardune Tessarin beenden", "Alt+F4"),
                }),
            menuPopup(26484, "&Objektverwaltung", "_OBJEKTVERWALTUNG",
                      {
                          menuItem(26485, "&Aktuelles Profil bearbeiten", "EXTRASOBJEKTVERWALTUNG"),
                          menuSeparator(),
                          menuItem(26487, "&Objektprofile verwalten", "OBJEKTPROFILE"),
                      }),
            menuPopup(26488, "&Gesetzestexte", "_GESETZESTEXTE",
                      {
                          menuItem(26489, "&BauGB", "GESETZEBAUGB", "Baugesetzbuch anzeigen"),
                          menuItem(26490, "Bau&NVO", "GESETZEBAUNVO", "Baunutzungsverordnung anzeigen"),
                          menuItem(26491, "BNat&SchG", "GESETZEBNATSCHG", "Bundesnaturschutzgesetz anzeigen"),
                      }),
            menuPopup(26492, "&Extras", "_EXTRAS",
                      {
                          menuItem(26493, "&Voreinstellungen", "EXTRASVOREINSTELLUNGEN",
                                   "Systemverzeichnisse festlegen"),
                          menuSeparator(),
                          menuItem(26495, "&Flächenbilanzen verwalten", "EXTRASFLBIL"),
                          menuSeparator(),
                          menuItem(26497, "&Datenreorganisation", "EXTRASREORGANISATION"),
                          menuSeparator(),
                          menuPopup(26504, "&Anwendungen", "DATEI_SICAD",
                                    {
                                        menuItem(26505, "&SICAD-Konvertierung", "ANWENDUNGEN_SICAD"),
                                        menuItem(26506, "&Dateimanager", "DATEIMANAGER"),
                                        menuItem(26507, "&Windows NT-Explorer", "EXPLORER"),
                                    },
                                    false),
                      }),
            menuPopup(
                26508, "&Fenster", "WINDOW",
                {
                    menuItem(26509, "&Überlappend", "WINDOWCASCADE", "Arrange child windows in a cascade"),
                    menuItem(26510, "&Nebeneinander", "WINDOWTILE", "Arrange child windows tiled"),
                    menuSeparator(),
                    menuItem(26512, "&AutoCAD anzeigen", "AUTOCADANZEIGEN"),
                },
                true, "Arrange child windows"),
            menuPopup(26513, "&Hilfe", "HELP",
                      {
                          menuItem(32031, "Über &Kardune Tessarin", "ORLO_INFO", "Über Kardune Tessarin"),
                          menuSeparator(),
                          menuPopup(26516, "&Technische Informationen", "HILFE_TECHNISCHE_INFORMATIONEN",
                                    {
                                        menuItem(26517, "&DDE", "VKRXDDEHLP"),
                                        menuItem(26518, "Speicher&informationen", "SHOWMEMORY",
                                                 "Aktuelle Speicherinformationen"),
                                    }),
                      }),
        },
        QStringLiteral("BMPTB"),
        {
            {5, 32007, "Kardune Tessarin beenden"},
            {},
            {102, 26479, "Neues Projekt"},
            {4, 32001, "Projektexplorer"},
            {123, 26480, "Projekt löschen"},
            {},
            {106, 26493, "Kardune Tessarin Voreinstellungen"},
            {15, 26485, "Objekte verwalten"},
            {},
            {2, 26495, "Flächenbilanzen verwalten"},
            {},
            {37, 26497, "Datenreorganisation"},
            {},
            {6, 26481, "Projekt schließen"},
            {},
            {110, 32031, "Info über Kardune Tessarin"},
            {},
            {126, 26512, "Zu AutoCAD Map umschalten"},
        },
        4,
    };
    // The trailing 4 is windowMenu. Counting the top-level popups from 0 (Datei, Objektverwaltung,
    // Gesetzestexte, Extras, Fenster, Hilfe), it picks Fenster as the popup that lists the MDI
    // children. The definition is const, so the run-time changes to the ids in menu_id are made
    // elsewhere.
    return menu;
}

// Follows the same pattern for the table viewer. Its items carry no shortcuts or descriptions, so
// none of them puts text in the status bar.
const MenuDefinition& standardShellMenuDefinition() {
    // windowMenu is -1 here, a position that none of the four popups has. Images come from
    // STANDARDSTRIP: {129, 15210, ...} puts image 129 on the button that runs GOTOP.
    static const MenuDefinition menu{
        QStringLiteral("STANDARDSHELLMENU"),
        {
            menuPopup(15203, "&Datei", "FILE", {menuItem(15204, "&Schliessen", "ENDWINDOW")}),
            menuPopup(15205, "Daten&satz", "DATENSATZ",
                      {
                          menuItem(15206, "&Neu", "DS_NEU"),
                          menuItem(15207, "Löschen", "DS_DELETE"),
                          menuItem(15208, "&Kopieren", "DS_COPY"),
                          menuSeparator(),
                          menuItem(15210, "&Erster", "GOTOP"),
                          menuItem(15211, "&Vorheriger", "SKIPPREVIOUS"),
                          menuItem(15212, "Nä&chster", "SKIPNEXT"),
                          menuItem(15213, "&Letzter", "GOBOTTOM"),
                      }),
            menuPopup(15214, "&Grafik", "GRAFIK", {menuItem(15215, "&Elemente anzeigen", "DDEOBJZEIG")}),
            menuPopup(15216, "&Anzeige", "ANZEIGE",
                      {
                          menuItem(15217, "&Tabelle", "VIEWTABLE"),
                          menuItem(15218, "&Formular", "VIEWFORM"),
                      }),
        },
        QStringLiteral("STANDARDSTRIP"),
        {
            {3, 15204, "Datei beenden"},
            {100, 15206, "Neuen Datensatz anlegen"},
            {121, 15207, "Markierten Datensatz löschen"},
            {},
            {31, 15208, "Copy"},
            {},
            {129, 15210, "Zum ersten Datensatz springen"},
            {127, 15211, "Zum vorherigen Datensatz springen"},
            {128, 15212, "Zum nächsten Datensatz springen"},
            {130, 15213, "Zum letzten Datensatz springen"},
            {},
            {131, 15217, "Datei als Tabelle anzeigen"},
            {132, 15218, "Eingabemaske anzeigen"},
            {126, 15215, "Elemente in Zeichnung anzeigen"},
        },
        -1,
    };
    return menu;
}

} // namespace tessarin::base
