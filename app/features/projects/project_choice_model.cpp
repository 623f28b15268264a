/*
 * Serves the project records handed to setProjects as a flat list model: each row shows a
 * project's name, the closed-project icon and, under InfoRole, its description. The list is
 * replaced as a whole by a model reset.
 */
#include "projects/project_choice_model.h"

#include "projects/explorer_icons.h"

namespace tessarin::projects {

ProjectChoiceModel::ProjectChoiceModel(QObject* parent) : QAbstractListModel(parent) {}

void ProjectChoiceModel::setProjects(const QList<ProjectRecord>& projects) {
    beginResetModel();
    projects_ = projects;
    endResetModel();
}

int ProjectChoiceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(projects_.size());
}

QVariant ProjectChoiceModel::data(const QModelIndex& index, int role) const {
    // Rows past the list's end return an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= projects_.size()) {
        return {};
    }
    const ProjectRecord& project = projects_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return project.name;
    case Qt::DecorationRole:
        return explorerIcon(QStringLiteral("ICOPROJEKTCLOSED"));
    case InfoRole:
        return project.info;
    default:
        return {};
    }
}

} // namespace tessarin::projects
