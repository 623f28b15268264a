/*
 * Serves the explorer tree from a copy of the project records and encodes each node's place in its
 * internal id, so no per-node objects are kept. setProjects filters the projects and fills a
 * reachable_ list in step with them. index, parent and kindOf decode the ids, and data and
 * projectData answer for each kind of node.
 */
#include "projects/project_tree_model.h"

#include "projects/explorer_icons.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

namespace tessarin::projects {

ProjectTreeModel::ProjectTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void ProjectTreeModel::setProjects(const QList<ProjectRecord>& projects, const QString& computerName) {
    // A reset is needed because rows can vanish or shift. reachable_ gets one flag for each kept
    // project, so it stays aligned with projects_ row for row.
    beginResetModel();
    projects_.clear();
    reachable_.clear();
    for (const ProjectRecord& project : projects) {
        const ProjectReach reach = reachOf(project, computerName);
        if (reach == ProjectReach::MissingElsewhere) {
            continue;
        }
        projects_ << project;
        reachable_ << (reach == ProjectReach::Reachable);
    }
    endResetModel();
}

QModelIndex ProjectTreeModel::rootIndex() const {
    // The root is the only top-level row, and its id is 0.
    return createIndex(0, 0, quintptr(0));
}

QModelIndex ProjectTreeModel::projectIndex(long number) const {
    return projectIndexWhere([number](const ProjectRecord& project) { return project.number == number; });
}

QModelIndex ProjectTreeModel::projectIndexOfRecord(long recNo) const {
    return projectIndexWhere([recNo](const ProjectRecord& project) { return project.recNo == recNo; });
}

QModelIndex
ProjectTreeModel::projectIndexWhere(const std::function<bool(const ProjectRecord&)>& wanted) const {
    // The first match wins, so when numbers or record numbers repeat, the lowest row is returned.
    for (int row = 0; row < projects_.size(); ++row) {
        if (wanted(projects_.at(row))) {
            return createIndex(row, 0, projectId(row));
        }
    }
    return {};
}

ProjectTreeModel::NodeKind ProjectTreeModel::kindOf(const QModelIndex& index) {
    // Worked example: project row 2 has id (2+1)*8 = 24, and 24 % 8 - 1 = -1 gives Project. Its
    // folder 3 has id 24 + 4 = 28, and 28 % 8 - 1 = 3 gives Folder.
    if (!index.isValid() || index.internalId() == 0) {
        return NodeKind::Root;
    }
    return folderOf(index.internalId()) < 0 ? NodeKind::Project : NodeKind::Folder;
}

const ProjectRecord* ProjectTreeModel::projectOf(const QModelIndex& index) const {
    // Comparing model() rejects indexes of other models, such as the list beside the tree, whose
    // ids mean something else.
    if (!index.isValid() || index.model() != this || index.internalId() == 0) {
        return nullptr;
    }
    const int row = projectRowOf(index.internalId());
    // A row outside projects_ gives nullptr, which covers an index kept from before a reset that
    // removed projects.
    return row >= 0 && row < projects_.size() ? &projects_.at(row) : nullptr;
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
    // The invisible top of the view has exactly one child, the root.
    if (!parent.isValid()) {
        return 1;
    }
    if (parent.column() != 0) {
        return 0;
    }
    switch (kindOf(parent)) {
    case NodeKind::Root:
        return static_cast<int>(projects_.size());
    case NodeKind::Project:
        return static_cast<int>(kProjectFolders.size());
    case NodeKind::Folder:
        break;
    }
    return 0;
}

int ProjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Checking against rowCount means folder nodes get no children and out-of-range rows get an
    // invalid index.
    if (column != 0 || row < 0 || row >= rowCount(parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return rootIndex();
    }
    if (kindOf(parent) == NodeKind::Root) {
        return createIndex(row, 0, projectId(row));
    }
    // A folder's id is its project's id plus row + 1, so folder row r carries folder number r.
    return createIndex(row, 0, parent.internalId() + static_cast<quintptr>(row + 1));
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) {
        return {};
    }
    if (kindOf(child) == NodeKind::Project) {
        return rootIndex();
    }
    // The project part of the id gives the folder's parent; for example, id 28 gives 28 / 8 - 1 =
    // row 2.
    const int projectRow = projectRowOf(child.internalId());
    return createIndex(projectRow, 0, projectId(projectRow));
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const NodeKind kind = kindOf(index);
    // NodeKindRole is answered for every node, including the root, before any project lookup.
    if (role == NodeKindRole) {
        return static_cast<int>(kind);
    }
    if (kind == NodeKind::Root) {
        if (role == Qt::DisplayRole) {
            return RootText;
        }
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const ProjectRecord* project = projectOf(index);
    if (project == nullptr) {
        return {};
    }
    if (kind == NodeKind::Project) {
        return projectData(*project, role);
    }
    // The folder number is taken from the id, not from the row, so it matches what index encoded.
    const auto folder = static_cast<ProjectFolder>(folderOf(index.internalId()));
    switch (role) {
    case Qt::DisplayRole:
        return folderCaption(folder);
    case Qt::DecorationRole:
        return folderNodeIcon(folder);
    case Qt::ToolTipRole:
        // A folder node's tip is the folder's path from the record.
        return project->folder(folder);
    case ProjectNameRole:
        return project->name;
    case ProjectNumberRole:
        return static_cast<qlonglong>(project->number);
    case FolderRole:
        return static_cast<int>(folder);
    default:
        return {};
    }
}

QVariant ProjectTreeModel::projectData(const ProjectRecord& project, int role) const {
    // project is an element of projects_, so subtracting constData() gives its row. A missing flag
    // counts as reachable.
    const bool reachable = reachable_.value(static_cast<int>(&project - projects_.constData()), true);
    switch (role) {
    case Qt::DisplayRole:
    case ProjectNameRole:
        return project.name;
    case Qt::DecorationRole:
        return projectNodeIcon();
    case ProjectNumberRole:
        return static_cast<qlonglong>(project.number);
    case ReachableRole:
        return reachable;
    case Qt::ForegroundRole:
        // Reachable projects keep the view's own colour, while unreachable ones are drawn in the
        // palette's disabled text colour.
        return reachable ? QVariant()
                         : QVariant(QBrush(QPalette().color(QPalette::Disabled, QPalette::Text)));
    case Qt::ToolTipRole:
        if (!reachable) {
            return QStringLiteral("Das Verzeichnis für Zeichnungen (%1) existiert nicht mehr!")
                .arg(project.folder(ProjectFolder::Zeichnungen));
        }
        return {};
    default:
        return {};
    }
}

} // namespace tessarin::projects
