/*
 * Keeps each topic under its upper-cased name with the item list read when it was registered;
 * request and execute look the topic up by name and hand the call on.
 */
#include "dde/dde_topic_table.h"

namespace tessarin::dde {

void DdeTopicTable::registerTopic(const QString& name, const TopicMaker& make) {
    const QString key = ddeName(name);
    if (!topics_.count(key))
        topics_[key] = make();
    items_[key] = topics_[key]->items();
}

DdeTopic* DdeTopicTable::find(const QString& name) const {
    const auto found = topics_.find(ddeName(name));
    return found == topics_.end() ? nullptr : found->second.get();
}

QString DdeTopicTable::request(const QString& topic, const QString& item) const {
    DdeTopic* handler = find(topic);
    const QString name = ddeName(item);
    // registerTopic and clear always set or drop both maps together, so at() finds an entry once
    // find succeeded; an item the topic adds after registration still answers "".
    if (!handler || !items_.at(ddeName(topic)).contains(name))
        return {};
    return handler->request(name);
}

bool DdeTopicTable::execute(const QString& topic, const QString& command) const {
    DdeTopic* handler = find(topic);
    return handler && handler->execute(splitCommand(command));
}

void DdeTopicTable::clear() {
    topics_.clear();
    items_.clear();
}

} // namespace tessarin::dde
