#pragma once
// The explorer's tree as an item model: a root "Kardune Tessarin-Projekte",
// under it one node per project of the project table (name order), and
// under each project its six folders. What a node is (root, project,
// folder) is answered by NodeKindRole, never guessed from its caption.
#include "features/tessarin_app_features_export.h"
#include "projects/project_records.h"

#include <QAbstractItemModel>

#include <functional>

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT ProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class NodeKind { Root, Project, Folder };
    enum Role {
        NodeKindRole = Qt::UserRole + 1, // NodeKind as int
        ProjectNameRole,                 // the trimmed name of the node's project
        FolderRole,                      // ProjectFolder as int, folder nodes only
        ProjectNumberRole,               // P_NR
        ReachableRole,                   // false for a project whose drawings folder is missing
    };

    static inline const QString RootText = QStringLiteral("Kardune Tessarin-Projekte");

    explicit ProjectTreeModel(QObject* parent = nullptr);

    // Replaces the projects. Those whose drawings folder is missing stay only
    // on the computer that created them, marked as unreachable.
    void setProjects(const QList<ProjectRecord>& projects, const QString& computerName);
    const QList<ProjectRecord>& projects() const { return projects_; }

    QModelIndex rootIndex() const;
    // The project node of that project number, invalid when none.
    QModelIndex projectIndex(long number) const;
    // The project node of the project table's record `recNo`, invalid when none.
    QModelIndex projectIndexOfRecord(long recNo) const;
    // The project a node belongs to (the project of a folder); nullptr for the root.
    const ProjectRecord* projectOf(const QModelIndex& index) const;
    static NodeKind kindOf(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // Node ids: 0 the root; (project row + 1) * 8 a project; that plus the
    // folder's number + 1 one of its folders.
    static quintptr projectId(int row) { return static_cast<quintptr>(row + 1) * 8; }
    static int projectRowOf(quintptr id) { return static_cast<int>(id / 8) - 1; }
    static int folderOf(quintptr id) { return static_cast<int>(id % 8) - 1; }
    QVariant projectData(const ProjectRecord& project, int role) const;
    QModelIndex projectIndexWhere(const std::function<bool(const ProjectRecord&)>& wanted) const;

    QList<ProjectRecord> projects_;
    QList<bool> reachable_;
};

} // namespace tessarin::projects
