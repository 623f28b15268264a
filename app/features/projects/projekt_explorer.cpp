#include "projects/projekt_explorer.h"

#include "base/main_window.h"
#include "gui/command_dispatch.h"
#include "projects/explorer_icons.h"
#include "projects/project_deletion.h"
#include "win/upper_name.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>

namespace tessarin::projects {

namespace {

// Stops the refresh timer while a box of the explorer is open, so that the
// tree is not rebuilt under the question that concerns it.
class TimerPause {
public:
    explicit TimerPause(QTimer& timer) : timer_(timer), wasActive_(timer.isActive()) { timer_.stop(); }
    ~TimerPause() {
        if (wasActive_) {
            timer_.start();
        }
    }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    QTimer& timer_;
    bool wasActive_;
};

} // namespace

PROJEKTEXPLORER::PROJEKTEXPLORER(QWidget* owner)
    : tessarin::fennick::MyExplorer(owner, true), treeModel_(new ProjectTreeModel(this)),
      listModel_(new ProjectListModel(this)), menu_(new MNUPROJEKTEXPLORER(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PROJEKTEXPLORER"));
    setWindowTitle(QStringLiteral("Projekt-Explorer"));
    setWindowIcon(explorerIcon(QStringLiteral("ICOPM_EXPLORER")));
    resize(720, 460);

    // The views show the explorer's own models.
    TreeView()->setModel(treeModel_);
    connect(TreeView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                TREEVIEWSELECTIONCHANGED(current, previous);
            });
    TreeView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView()->setIconSize(QSize(32, 32));
    TreeView()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { menu_->popup(TreeView()->viewport()->mapToGlobal(position)); });
    tessarin::gui::connectCommands(menu_, this);

    ListView()->DetailsView()->setModel(listModel_);
    ListView()->IconView()->setModel(listModel_);
    ListView()->IconView()->setSelectionModel(ListView()->DetailsView()->selectionModel());
    // A project chosen in the list with the keys is chosen as by a click.
    connect(ListView()->DetailsView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    LISTVIEWMOUSEBUTTONDOWN(current.row());
                }
            });
    ListView()->DetailsView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView()->DetailsView()->setDragEnabled(false);
    ListView()->DetailsView()->header()->setSectionsClickable(true);
    ListView()->ViewAs(tessarin::fennick::MyListView::ReportView);
    PaneLabel(TreePane)->setText(QStringLiteral("Projekte"));
    PaneLabel(ListPane)->setText(QStringLiteral("Inhalt"));

    BUILDTREEVIEWITEMS();
    TreeView()->setCurrentIndex(treeModel_->rootIndex());
    TREEVIEWMOUSEBUTTONDOWN(treeModel_->rootIndex());
    // The keys start in the tree, on the root.
    TreeView()->setFocus();

    // F5 reads the project table again, as a reported change does.
    auto* refresh = new QAction(this);
    refresh->setShortcut(Qt::Key_F5);
    connect(refresh, &QAction::triggered, this, &PROJEKTEXPLORER::BUILDTREEVIEWITEMS);
    addAction(refresh);

    refreshTimer_.setInterval(1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &PROJEKTEXPLORER::refreshWhenChanged);
    refreshTimer_.start();
    Center();
}

PROJEKTEXPLORER::~PROJEKTEXPLORER() = default;

tessarin::base::MainWindow* PROJEKTEXPLORER::mainWindow() const {
    return tessarin::base::MainWindow::of(parentWidget());
}

void PROJEKTEXPLORER::BUILDTREEVIEWITEMS() {
    // The node chosen before is chosen again by its project's record, which
    // a rename keeps, so that the current project is never a name the table
    // no longer holds; the root when its project is gone.
    const QModelIndex chosen = TreeView()->currentIndex();
    const ProjectRecord* chosenProject = treeModel_->projectOf(chosen);
    const std::optional<long> chosenRecord =
        chosenProject != nullptr ? std::optional<long>(chosenProject->recNo) : std::nullopt;
    const int chosenFolder =
        ProjectTreeModel::kindOf(chosen) == ProjectTreeModel::NodeKind::Folder ? chosen.row() : -1;

    treeModel_->setProjects(readProjectTable(), thisComputer());
    TreeView()->expand(treeModel_->rootIndex());
    QModelIndex again = chosenRecord ? treeModel_->projectIndexOfRecord(*chosenRecord) : QModelIndex();
    if (again.isValid() && chosenFolder >= 0) {
        again = treeModel_->index(chosenFolder, 0, again);
    }
    if (chosen.isValid()) {
        if (!again.isValid()) {
            again = treeModel_->rootIndex();
        }
        // Chosen again without being chosen anew: the list keeps what it shows.
        const QSignalBlocker quiet(TreeView()->selectionModel());
        TreeView()->setCurrentIndex(again);
        TreeView()->viewport()->update();
        const ProjectRecord* project = treeModel_->projectOf(again);
        currentProject_ = project != nullptr ? project->name : QString();
    }
    // The list beside the tree follows the table too.
    if (listModel_->content() == ProjectListModel::Content::Projects) {
        listModel_->showProjects(treeModel_->projects());
        fitColumns();
    } else {
        showNode(again);
    }
    menu_->setProjectCommandsEnabled(!treeModel_->projects().isEmpty() && !currentProject_.isEmpty());
}

void PROJEKTEXPLORER::refreshWhenChanged() {
    tessarin::base::MainWindow* owner = mainWindow();
    if (owner != nullptr && owner->PROJEKTCHANGED()) {
        BUILDTREEVIEWITEMS();
        owner->setPROJEKTCHANGED(false);
    }
}

void PROJEKTEXPLORER::showNode(const QModelIndex& node) {
    if (!node.isValid()) {
        return;
    }
    const ProjectRecord* project = treeModel_->projectOf(node);
    currentProject_ = project != nullptr ? project->name : QString();
    switch (ProjectTreeModel::kindOf(node)) {
    case ProjectTreeModel::NodeKind::Root:
        listModel_->showProjects(treeModel_->projects());
        break;
    case ProjectTreeModel::NodeKind::Project:
        listModel_->showNothing();
        break;
    case ProjectTreeModel::NodeKind::Folder: {
        const auto folder = static_cast<ProjectFolder>(node.data(ProjectTreeModel::FolderRole).toInt());
        listModel_->showFolder(project->folder(folder), folderMask(folder), folderFileIcon(folder));
        break;
    }
    }
    fitColumns();
}

void PROJEKTEXPLORER::fitColumns() {
    QTreeView* details = ListView()->DetailsView();
    // The projects have no size; the column comes back for a folder.
    details->setColumnHidden(ProjectListModel::Groesse,
                             listModel_->content() == ProjectListModel::Content::Projects);
    for (int column = 0; column < ProjectListModel::ColumnCount; ++column) {
        details->resizeColumnToContents(column);
    }
}

void PROJEKTEXPLORER::TREEVIEWSELECTIONCHANGED(const QModelIndex& current, const QModelIndex&) {
    // A node reached with the keys is chosen as one clicked.
    TREEVIEWMOUSEBUTTONDOWN(current);
}

void PROJEKTEXPLORER::TREEVIEWMOUSEBUTTONDOWN(const QModelIndex& item) {
    if (!item.isValid()) {
        return;
    }
    showNode(item);
    menu_->setProjectCommandsEnabled(!currentProject_.isEmpty());
}

void PROJEKTEXPLORER::TREEVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item) {
    if (!item.isValid()) {
        return;
    }
    // A folder opens its project on the folder's page, a project on its
    // information page.
    switch (ProjectTreeModel::kindOf(item)) {
    case ProjectTreeModel::NodeKind::Folder:
        showNode(item);
        PROJEKTOEFFNEN(item.data(Qt::DisplayRole).toString());
        break;
    case ProjectTreeModel::NodeKind::Project:
        showNode(item);
        PROJEKTOEFFNEN();
        break;
    case ProjectTreeModel::NodeKind::Root:
        break;
    }
}

void PROJEKTEXPLORER::LISTVIEWMOUSEBUTTONDOWN(int row) {
    if (listModel_->content() != ProjectListModel::Content::Projects) {
        return;
    }
    const QString name = listModel_->nameAt(row);
    for (const ProjectRecord& project : treeModel_->projects()) {
        if (win::sameName(project.name, name)) {
            const QModelIndex node = treeModel_->projectIndex(project.number);
            // The list keeps showing the projects; only the current project changes.
            const QSignalBlocker quiet(TreeView()->selectionModel());
            TreeView()->setCurrentIndex(node);
            TreeView()->expand(node);
            TreeView()->viewport()->update();
            currentProject_ = project.name;
            menu_->setProjectCommandsEnabled(true);
            return;
        }
    }
}

void PROJEKTEXPLORER::LISTVIEWMOUSEBUTTONDOUBLECLICK(int row) {
    const QModelIndex node = TreeView()->currentIndex();
    if (ProjectTreeModel::kindOf(node) == ProjectTreeModel::NodeKind::Folder && node.isValid()) {
        PROJEKTOEFFNEN(node.data(Qt::DisplayRole).toString(), listModel_->nameAt(row));
    } else {
        PROJEKTOEFFNEN();
    }
}

void PROJEKTEXPLORER::LISTVIEWCOLUMNCLICK(int column) {
    listModel_->sortByColumn(column);
}

void PROJEKTEXPLORER::MOUSEDRAG(const QPoint& position) {
    const QModelIndex node = TreeView()->indexAt(TreeView()->viewport()->mapFrom(this, position));
    if (node.isValid() && TreeDragging()) {
        // The image is hidden while the tree repaints the new target.
        HideDragImage();
        SetDropHighlight(node);
        ShowDragImage(position);
    }
    tessarin::fennick::MyExplorer::MOUSEDRAG(position);
}

void PROJEKTEXPLORER::PROJEKTOEFFNEN(const QString& page, const QString& file) {
    tessarin::base::MainWindow* owner = mainWindow();
    if (currentProject_.isEmpty() || owner == nullptr) {
        return;
    }
    const TimerPause pause(refreshTimer_);
    owner->DATEIPROJEKTBEARBEITEN(currentProject_, page, file);
}

void PROJEKTEXPLORER::PROJEKTLOESCHEN() {
    const TimerPause pause(refreshTimer_);
    if (ProjectDeletion(mainWindow(), this).deleteProject(currentProject_)) {
        currentProject_.clear();
        BUILDTREEVIEWITEMS();
    }
}

void PROJEKTEXPLORER::showEvent(QShowEvent* event) {
    tessarin::fennick::MyExplorer::showEvent(event);
    if (!panesSized_) {
        // The panes have their sizes only once the window is laid out.
        panesSized_ = true;
        SetPaneSize(QSize(qRound(width() / 3.0), GetPaneSize(TreePane).height()), TreePane);
    }
}

void PROJEKTEXPLORER::closeEvent(QCloseEvent* event) {
    refreshTimer_.stop();
    if (tessarin::base::MainWindow* owner = mainWindow();
        owner != nullptr && owner->NPROJEKTLADEN() == handle()) {
        owner->setNPROJEKTLADEN(0);
    }
    tessarin::fennick::MyExplorer::closeEvent(event);
}

} // namespace tessarin::projects
