/*
 * Implements the floating designation explorer, a stay-on-top window that shows only its tree
 * pane, filled from the designation catalogue. Its context menu hides the window, draws the
 * current entry or opens the designation editor. Selection and double click both set currentKey_;
 * ACADCMD seeks that key in the catalogue, reads the record's topology and sends the drawing
 * command through the CAD link. DESTROY does its work once, from closeEvent or the destructor, and
 * tells the DDE server to drop its popup.
 */
#include "editor/styles/wexplfstop.h"

#include "base/app_log.h"
#include "cadlink/cad_calls.h"
#include "catalogue/db_festsetz.h"
#include "dde/vkrx_dde_server.h"
#include "editor/styles/designation_icons.h"
#include "editor/styles/designation_tree.h"
#include "editor/styles/drawing_command.h"
#include "fennick/menu_items.h"
#include "gui/command_dispatch.h"
#include "tables/exact_seek.h"
#include "tables/text_rules.h"
#include "utility/outside_programs.h"

#include <QCloseEvent>
#include <QHeaderView>

using tessarin::harrowin::MyServer;

namespace tessarin::editor {

WEXPLFSTOP::WEXPLFSTOP(QWidget* owner, tessarin::catalogue::dbFestsetz* catalogue,
                       dde::VKRX_DDESERVER* ddeServer)
    : DesignationExplorer(owner, false), catalogue_(catalogue), ddeServer_(ddeServer) {
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // Deleted on close, so the destructor follows closeEvent; destroyed_ keeps DESTROY from
    // working twice.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kardune Tessarin Festsetzungen"));
    setWindowIcon(designationIconClass(QStringLiteral("ICOFS2")));
    setGeometry(10, 10, 300, 500);
    // Only the tree pane is used.
    ListView()->parentWidget()->hide();
    TreeView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView()->setIconSize(QSize(16, 16));
    // Long names are read by scrolling, not cut off at the window's edge.
    TreeView()->header()->setStretchLastSection(false);
    TreeView()->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    INITDATA();
    buildContextMenu();
}

WEXPLFSTOP::~WEXPLFSTOP() {
    DESTROY();
}

void WEXPLFSTOP::buildContextMenu() {
    // The menu's own action and each entry get numeric ids; the entries reach their slots through
    // their command names by connectCommands.
    menu_ = new QMenu(QStringLiteral("X"), this);
    tessarin::fennick::SetMenuItemId(menu_->menuAction(), 10451);
    const struct {
        int id;
        const char* text;
        const char* command;
    } entries[] = {{10452, "&Ausblenden", "AUSBLENDEN"},
                   {10454, "&Zeichnen", "ACADCMD"},
                   {10456, "&Objektverwaltung...", "SHOWOBJEKTVERWALTUNG"}};
    for (const auto& entry : entries) {
        // A separator goes before every entry but the first, 10452.
        if (entry.id != 10452)
            menu_->addSeparator();
        QAction* action = menu_->addAction(QString::fromUtf8(entry.text));
        tessarin::fennick::SetMenuItemId(action, entry.id);
        tessarin::gui::setCommandName(action, QString::fromLatin1(entry.command));
    }
    tessarin::gui::connectCommands(menu_, this);
    TreeView()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { menu_->popup(TreeView()->viewport()->mapToGlobal(position)); });
}

// Looked up by its command name on each call; answers null when no entry has that name.
QAction* WEXPLFSTOP::drawAction() const {
    for (const tessarin::fennick::MenuItem& entry : tessarin::fennick::MenuItems(menu_)) {
        if (tessarin::fennick::NameSym(entry.item) == QLatin1String("ACADCMD"))
            return entry.item;
    }
    return nullptr;
}

void WEXPLFSTOP::INITDATA(tessarin::catalogue::dbFestsetz* catalogue) {
    // The given catalogue replaces the held one only when none is held or the held one is not in
    // use.
    if (!catalogue_ || !catalogue_->Used())
        catalogue_ = catalogue;
    // All records first, then the tree: nothing between the reads of two
    // records may move the catalogue that the DDE service shares.
    const QList<DesignationRecord> records =
        catalogue_ && catalogue_->Used() ? readDesignations(*catalogue_) : QList<DesignationRecord>();
    // The index that fillDesignationTree answers is the one expanded.
    TreeView()->expand(fillDesignationTree(*TreeModel(), records));
}

void WEXPLFSTOP::SHOW() {
    // visible_ is set by SHOW and cleared by AUSBLENDEN.
    visible_ = true;
    show();
    raise();
    activateWindow();
}

void WEXPLFSTOP::AUSBLENDEN() {
    hide();
    visible_ = false;
}

void WEXPLFSTOP::TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex&) {
    if (!current.isValid())
        return;
    // The key is kept for ACADCMD, which the Zeichnen entry or a double click runs later.
    currentKey_ = current.data(DesignationKeyRole).toString();
    // Headings have nothing to draw.
    drawAction()->setEnabled(!isRootOrChapter(currentKey_) &&
                             isDrawable(current.data(DesignationTopologyRole).toInt()));
}

void WEXPLFSTOP::TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item) {
    if (!item.isValid())
        return;
    currentKey_ = item.data(DesignationKeyRole).toString();
    // Only the key is checked here; ACADCMD then checks the topology read from the catalogue.
    if (!isRootOrChapter(currentKey_))
        ACADCMD();
}

void WEXPLFSTOP::ACADCMD() {
    if (currentKey_.isEmpty() || !catalogue_ || !catalogue_->Used())
        return;
    // Both the key and each record's trimmed CODE_NR pass through upperName before they are
    // compared.
    const QString key = tessarin::tables::upperName(currentKey_);
    const bool found = tessarin::tables::seekExactly(*catalogue_, key, [&key](const MyServer& table) {
        return tessarin::tables::upperName(table.FieldGetTrim("CODE_NR").toString()) == key;
    });
    if (!found)
        return;
    // The topology is taken from the record found, not from the tree item.
    const int topology = catalogue_->FieldGet("FLAECHE").toInt();
    if (!isDrawable(topology))
        return; // a heading
    const QString code = catalogue_->FieldGetTrim("CODE_NR").toString();
    // drawingCommand answers nothing for a code that cannot be sent as a single input; then only a
    // warning is logged.
    if (const std::optional<QString> command = drawingCommand(topology, code))
        cadlink::ACADCMD(*command);
    else
        qCWarning(tessarin::base::designationExplorerLog)
            << "A code that cannot be typed as one input:" << code;
    tessarin::utility::FreeMemory();
}

void WEXPLFSTOP::SHOWOBJEKTVERWALTUNG() {
    // The editor is opened by dispatching a menu command to the DDE server's owner; with no
    // server, no owner or an unknown command, a warning is logged.
    QObject* mainWindow = ddeServer_ ? ddeServer_->OWNER() : nullptr;
    if (!mainWindow || tessarin::gui::dispatchCommand(mainWindow, QStringLiteral("EXTRASOBJEKTVERWALTUNG")) ==
                           tessarin::gui::DispatchResult::Unknown)
        qCWarning(tessarin::base::designationExplorerLog) << "The designation editor cannot be opened";
}

void WEXPLFSTOP::closeEvent(QCloseEvent* event) {
    DESTROY();
    tessarin::fennick::MyExplorer::closeEvent(event);
}

void WEXPLFSTOP::DESTROY() {
    // Guarded so that the close and the later destructor do the clean-up once.
    if (destroyed_)
        return;
    destroyed_ = true;
    setWindowTitle(QString());
    if (ddeServer_)
        ddeServer_->KILLFSPOPUP();
    currentKey_.clear();
}

void installDesignationExplorerMaker() {
    dde::setDesignationExplorerMaker([](catalogue::dbFestsetz* catalogue, dde::VKRX_DDESERVER* server) {
        // Made with no owner; WA_DeleteOnClose frees the window when it is closed.
        return new WEXPLFSTOP(nullptr, catalogue, server);
    });
}

} // namespace tessarin::editor
