/*
 * Holds QObject pointers under string keys as QPointer, so a deleted object turns null. Item,
 * Count and Items drop such entries before they answer. Add first removes any entry with the same
 * key, so each key appears at most once.
 */
#include "shell/automation_collection.h"

namespace tessarin::shell {

void AutomationCollection::dropGone() const {
    // Runs in const readers, and removes every entry whose object has been deleted.
    items_.removeIf([](const QPair<QString, QPointer<QObject>>& entry) { return entry.second.isNull(); });
}

void AutomationCollection::Add(const QString& key, QObject* item) {
    // Re-adding a key moves it to the end, and a null item simply removes the key.
    Remove(key);
    if (item != nullptr) {
        items_.append({key, item});
    }
}

QObject* AutomationCollection::Item(const QString& key) const {
    dropGone();
    for (const auto& entry : items_) {
        // The key comparison is exact and case-sensitive.
        if (entry.first == key) {
            return entry.second;
        }
    }
    return nullptr;
}

void AutomationCollection::Remove(const QString& key) {
    items_.removeIf([&key](const QPair<QString, QPointer<QObject>>& entry) { return entry.first == key; });
}

int AutomationCollection::Count() const {
    dropGone();
    return int(items_.size());
}

// The objects come back in insertion order.
QList<QObject*> AutomationCollection::Items() const {
    dropGone();
    QList<QObject*> items;
    for (const auto& entry : items_) {
        items << entry.second.data();
    }
    return items;
}

} // namespace tessarin::shell
