#pragma once
// A topic that lists its items and answers nothing: LINK, the placeholder
// for link tables.
#include "dde/dde_topic.h"

namespace tessarin::dde {

class SilentTopic : public DdeTopic {
public:
    SilentTopic(QString name, QStringList items) : name_(std::move(name)), items_(std::move(items)) {}

    QString name() const override { return name_; }
    QStringList items() const override { return items_; }
    QString request(const QString&) override { return {}; }
    bool execute(const DdeCommand&) override { return true; }

private:
    QString name_;
    QStringList items_;
};

} // namespace tessarin::dde
