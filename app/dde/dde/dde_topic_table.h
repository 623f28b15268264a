#pragma once
// The topics of one DDE service by name, with the items each listed when it
// was registered: the common part of request and execute dispatch. Names
// compare as DDE names do (upper-cased).
#include "dde/dde_topic.h"

#include <functional>
#include <map>
#include <memory>

namespace tessarin::dde {

class DdeTopicTable {
public:
    using TopicMaker = std::function<std::unique_ptr<DdeTopic>()>;

    // Keeps a topic already registered under `name`, else takes the one
    // `make` builds; the item list is read anew either way.
    void registerTopic(const QString& name, const TopicMaker& make);
    DdeTopic* find(const QString& name) const;
    // The topic's answer for an item it lists, as computed; "" for any other.
    QString request(const QString& topic, const QString& item) const;
    // The command split at its first "|" goes to the topic; answers whether
    // the topic carried it out (false for an unknown topic).
    bool execute(const QString& topic, const QString& command) const;
    void clear();

private:
    std::map<QString, std::unique_ptr<DdeTopic>> topics_;
    std::map<QString, QStringList> items_;
};

} // namespace tessarin::dde
