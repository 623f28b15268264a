/*
 * Reads and writes the five recent-project values in the current user's registry. The pure list
 * functions build new lists from old ones without touching the registry. padded gives every list
 * exactly Size places, filling it with empty strings or cutting the tail.
 */
#include "shell/recent_projects.h"

#include "registry/class_hkcu.h"
#include "settings/program_settings.h"

namespace tessarin::shell {

namespace {

QStringList padded(QStringList names) {
    while (names.size() < RecentProjects::Size) {
        names << QString();
    }
    return names.mid(0, RecentProjects::Size);
}

} // namespace

QStringList RecentProjects::read() {
    registry::Class_HKCU registry;
    QStringList names;
    for (int place = 1; place <= Size; ++place) {
        // The place number is the value name, so place 1 reads value "1".
        names << settings::kRecentProject.named(QString::number(place)).read(registry);
    }
    return names;
}

void RecentProjects::write(const QStringList& names) {
    registry::Class_HKCU registry;
    const QStringList all = padded(names);
    for (int place = 1; place <= Size; ++place) {
        settings::kRecentProject.named(QString::number(place)).write(registry, all.at(place - 1));
    }
}

QStringList RecentProjects::withOpened(QStringList names, const QString& name) {
    names = padded(names);
    if (name.isEmpty()) {
        return names;
    }
    const qsizetype place = names.indexOf(name);
    // A name not yet in the list pushes out the last place. For [A,B,C,D,E], opening F gives
    // [F,A,B,C,D] and opening C gives [C,A,B,D,E].
    names.removeAt(place >= 0 ? place : Size - 1);
    names.prepend(name);
    return names;
}

QStringList RecentProjects::without(QStringList names, const QString& name) {
    names = padded(names);
    if (!name.isEmpty()) {
        names.removeAll(name);
    }
    // Padded again because removeAll shortened the list. For example, [A,B,C,D,E] without B gives
    // [A,C,D,E,""].
    return padded(names);
}

} // namespace tessarin::shell
