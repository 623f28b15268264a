#pragma once
// The projects of the load and delete dialogs as an item model: every
// project of the project table in name order, each with the closed-project
// image and its description.
#include "projects/project_records.h"

#include <QAbstractListModel>

namespace tessarin::projects {

class ProjectChoiceModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { InfoRole = Qt::UserRole + 1 };

    explicit ProjectChoiceModel(QObject* parent = nullptr);

    void setProjects(const QList<ProjectRecord>& projects);
    const QList<ProjectRecord>& projects() const { return projects_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ProjectRecord> projects_;
};

} // namespace tessarin::projects
