#pragma once
// The topic SYSTEM of a project's DDE service: the project's six folders
// from the owner's current record. Executes do nothing.
#include "dde/dde_topic.h"

namespace tessarin::dde {

class ProjectDdeOwner;

class ProjectSystemTopic : public DdeTopic {
public:
    explicit ProjectSystemTopic(const ProjectDdeOwner& owner) : owner_(owner) {}

    QString name() const override { return QStringLiteral("SYSTEM"); }
    QStringList items() const override;
    QString request(const QString& item) override;
    bool execute(const DdeCommand&) override { return true; }

private:
    const ProjectDdeOwner& owner_;
};

} // namespace tessarin::dde
