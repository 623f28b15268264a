/*
 * Keeps the main window's open project windows as name, window and record entries, and finds them
 * by exact name, upper-cased name, project key or record number. Every lookup and the count first
 * call dropGone, which removes each entry whose QPointer has gone null after its window was
 * destroyed. Even const queries can therefore shrink the list, which is why entries_ is mutable. A
 * lookup returns the first match in the order the entries were added.
 */
#include "shell/open_project_list.h"

#include "base/project_key.h"
#include "win/upper_name.h"

namespace tessarin::shell {

void OpenProjectList::add(const QString& name, QWidget* window, long recNo) {
    entries_.append(Entry{name, window, recNo});
}

// The match is exact and case-sensitive, and only the first equal name is removed. The count
// returned is taken after pruning, so it can fall by more than one.
int OpenProjectList::remove(const QString& name) {
    dropGone();
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).name == name) {
            entries_.removeAt(i);
            break;
        }
    }
    return count();
}

// Renames every entry of that window, not just the first, and does not prune first.
void OpenProjectList::rename(const QWidget* window, const QString& name) {
    for (Entry& entry : entries_) {
        if (entry.window == window) {
            entry.name = name;
        }
    }
}

bool OpenProjectList::isOpen(const QString& name) const {
    // Upper-cases the query so that it compares alike with windowOf, which upper-cases each
    // entry's name.
    return windowOf(win::upperName(name)) != nullptr;
}

QWidget* OpenProjectList::windowOf(const QString& searchName) const {
    dropGone();
    for (const Entry& entry : entries_) {
        if (win::upperName(entry.name) == searchName) {
            return entry.window;
        }
    }
    return nullptr;
}

QWidget* OpenProjectList::windowOfKey(const QString& key) const {
    const Entry* entry = entryOfKey(key);
    return entry != nullptr ? entry->window.data() : nullptr;
}

QString OpenProjectList::nameOfKey(const QString& key) const {
    const Entry* entry = entryOfKey(key);
    return entry != nullptr ? entry->name : QString();
}

QWidget* OpenProjectList::windowOfRecord(long recNo) const {
    dropGone();
    for (const Entry& entry : entries_) {
        // A recNo of 0 or below never matches, so entries whose record is unknown (0) are not
        // found this way.
        if (recNo > 0 && entry.recNo == recNo) {
            return entry.window;
        }
    }
    return nullptr;
}

long OpenProjectList::recordOfKey(const QString& key) const {
    const Entry* entry = entryOfKey(key);
    return entry != nullptr ? entry->recNo : 0;
}

// Returns a pointer into entries_, which stays valid only until the next call that prunes or
// changes the list.
const OpenProjectList::Entry* OpenProjectList::entryOfKey(const QString& key) const {
    dropGone();
    for (const Entry& entry : entries_) {
        if (base::projectKey(entry.name) == key) {
            return &entry;
        }
    }
    return nullptr;
}

int OpenProjectList::count() const {
    dropGone();
    return static_cast<int>(entries_.size());
}

void OpenProjectList::dropGone() const {
    entries_.removeIf([](const Entry& entry) { return entry.window.isNull(); });
}

} // namespace tessarin::shell
