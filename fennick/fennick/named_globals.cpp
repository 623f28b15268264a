/*
 * Keeps one process-wide, mutex-guarded hash from trimmed, upper-cased names to entries. SetGlobal
 * writes or removes, GetGlobal reads, and AxitGlobal empties the hash. QObject pointers are kept
 * in a QPointer instead of a QVariant, so a destroyed object reads back as an invalid QVariant.
 */
#include "fennick/named_globals.h"
#include "win/upper_name.h"

#include <QHash>
#include <QMutex>
#include <QPointer>

namespace tessarin::fennick {

namespace {

// A value, or a weakly held object.
struct Entry {
    QVariant value;
    QPointer<QObject> object;
    bool isObject = false;
};

struct Table {
    QMutex mutex;
    QHash<QString, Entry> entries;
};

Table& table() {
    // A function-local static is built on first use, so calls made during other files' static
    // initialisation find it ready.
    static Table instance;
    return instance;
}

QString symbolKey(const QString& name) {
    return win::upperName(name.trimmed());
}

bool holdsObject(const QVariant& value) {
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

} // namespace

void SetGlobal(const QString& name, const QVariant& value) {
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    const QString key = symbolKey(name);
    if (!value.isValid()) {
        t.entries.remove(key);
        return;
    }
    Entry entry;
    if (holdsObject(value)) {
        entry.isObject = true;
        entry.object = value.value<QObject*>();
    } else {
        entry.value = value;
    }
    t.entries.insert(key, entry);
}

QVariant GetGlobal(const QString& name) {
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    const auto it = t.entries.constFind(symbolKey(name));
    if (it == t.entries.constEnd())
        return {};
    if (!it->isObject)
        return it->value;
    // The object has died since it was stored; the entry stays but reads as NIL.
    if (it->object.isNull())
        return {};
    return QVariant::fromValue(it->object.data());
}

void AxitGlobal() {
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    t.entries.clear();
}

} // namespace tessarin::fennick
