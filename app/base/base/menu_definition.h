#pragma once
// A menu as data: its popups and items with ids, captions, shortcuts,
// command names and descriptions, and its tool bar with the image of each
// button. ShellMenu builds the Qt menu bar and tool bar from it.
#include <QList>
#include <QString>

namespace tessarin::base {

struct MenuEntry {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    int id = 0;
    QString caption;     // with "&" before the access key
    QString shortcut;    // portable key text ("Ctrl+O"); "" when none
    QString command;     // command name dispatched, or the popup's name
    QString description; // shown in the status bar while highlighted
    bool enabled = true; // as the menu's construction leaves it
    QList<MenuEntry> items;
};

struct ToolBarEntry {
    int image = 0;  // position in the image strip; 0 for a separator
    int itemId = 0; // the menu item whose command the button runs
    QString tip;
    bool isSeparator() const { return itemId == 0; }
};

struct MenuDefinition {
    QString name;
    QList<MenuEntry> popups;
    QString imageStrip; // the strip the tool bar takes its images from
    QList<ToolBarEntry> toolBar;
    int windowMenu = -1; // position of the popup that lists the MDI children
};

MenuEntry menuItem(int id, const QString& caption, const QString& command, const QString& description = {},
                   const QString& shortcut = {});
MenuEntry menuSeparator();
MenuEntry menuPopup(int id, const QString& caption, const QString& command, QList<MenuEntry> items,
                    bool enabled = true, const QString& description = {});

// The main window's menu with its accelerators and tool bar.
const MenuDefinition& emptyShellMenuDefinition();
// The table viewer's record menu and tool bar.
const MenuDefinition& standardShellMenuDefinition();

// Ids of the main menu's items that the program changes at run time.
namespace menu_id {
inline constexpr int ProjektExplorer = 32001;
inline constexpr int ProfilBearbeiten = 26485;
inline constexpr int Beenden = 32007;
inline constexpr int Anwendungen = 26504;
inline constexpr int AutoCADAnzeigen = 26512;
inline constexpr int FestsetzungenUeberarbeiten = 22848;
} // namespace menu_id

} // namespace tessarin::base
