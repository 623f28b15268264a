/*
 * Keeps a Windows-style registry in one SQLite file, with each public call in its own connection
 * and transaction through run. run commits only when the call's body returns success, and it keeps
 * the file's failure text in failureReason_. Paths are split and checked before the file is
 * opened; keys are rows linked by parent id under one row per root, and key and value names are
 * both matched through their upper-case fold. Value data is stored by type: a DWORD as an integer,
 * binary data and multi-strings as blobs, anything else as text; listings are sorted by the
 * Windows-1252 form of the upper-case name.
 */
#include "win/registry_store.h"

#include "core/cp1252.h"
#include "win/registry_database.h"
#include "win/upper_name.h"
#include "win/win_status.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <new>

namespace tessarin::win {

namespace {

using Mode = RegistryDatabase::Mode;

// The limits Windows sets: what a key may be called, how deep keys may nest,
// and how long a value's name may be.
constexpr qsizetype maxKeyNameLength = 255;
constexpr qsizetype maxKeyDepth = 512;
constexpr qsizetype maxValueNameLength = 16383;

// A key name holds no control character: a line break or a tab would make
// the key impossible to export and import again.
bool isValidKeyName(const QString& name) {
    // The emptiness test is what refuses the empty parts that a doubled or trailing backslash
    // leaves; 255 characters pass, 256 do not.
    return !name.isEmpty() && name.size() <= maxKeyNameLength &&
           std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The parts of a path below the root; an empty part ("A\\B"), a name Windows
// would refuse and a path nested too deep are refused.
long splitPath(RegistryRoot root, const QString& path, QStringList& parts) {
    if (!isStoredRoot(root))
        return StatusInvalidHandle;
    parts.clear();
    // An empty path names the root itself and leaves parts empty; deleteKey and deleteTree use
    // that to refuse removing a root.
    if (path.isEmpty())
        return StatusSuccess;
    // split keeps empty parts, so two backslashes in a row, or one at the end, yield an empty
    // part, which the name test below refuses.
    parts = path.split(QLatin1Char('\\'));
    if (parts.size() > maxKeyDepth)
        return StatusInvalidParameter;
    for (const auto& part : parts)
        if (!isValidKeyName(part))
            return StatusInvalidParameter;
    return StatusSuccess;
}

bool isValidValueName(const QString& name) {
    return name.size() <= maxValueNameLength;
}

// Runs one call of the store in its own connection and transaction: committed
// when the call succeeds, rolled back otherwise. `reason` tells why the file
// failed, or nothing.
template <typename Body> long run(const QString& file, QString& reason, Mode mode, Body&& body) {
    reason.clear();
    try {
        // Leaving this scope without commit, whether by a failing status or by an exception, lets
        // the connection's destructor roll the transaction back.
        RegistryDatabase db(file, mode);
        const long status = body(db);
        // Only success commits: a body that wrote some rows and then returned another status
        // changes nothing in the file.
        if (status == StatusSuccess)
            db.commit();
        return status;
    } catch (const RegistryDatabase::Failure& failure) {
        reason = failure.reason;
        return failure.status;
    } catch (const std::bad_alloc&) {
        return StatusOutOfMemory;
    }
}

std::int64_t findChild(const RegistryDatabase& db, std::int64_t parent, const QString& name) {
    // Matching on fold makes "Software" find a key stored as "SOFTWARE", and UNIQUE(parent, fold)
    // keeps it to one row.
    RegistryStatement find(db, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
    find.bind(1, parent).bind(2, upperName(name));
    // 0 stands for no key: SQLite gives row ids from 1, and the root rows use 0 as their parent.
    return find.step() ? find.integer(0) : 0;
}

// The key's id, or 0 when it does not exist.
std::int64_t findKey(const RegistryDatabase& db, RegistryRoot root, const QStringList& parts) {
    std::int64_t id = findChild(db, 0, rootName(root));
    for (const auto& part : parts) {
        // The walk stops at the first missing part: for A\B with no A, B is never looked up and 0
        // is returned.
        if (id == 0)
            break;
        id = findChild(db, id, part);
    }
    return id;
}

std::int64_t createKeyPath(const RegistryDatabase& db, RegistryRoot root, const QStringList& parts) {
    std::int64_t id = findChild(db, 0, rootName(root));
    RegistryStatement insert(db, "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)");
    for (const auto& part : parts) {
        // Existing parts are reused and only the missing tail is inserted, each new row becoming
        // the parent of the next: with A present, A\B\C inserts B under A, then C under B.
        const std::int64_t child = findChild(db, id, part);
        if (child != 0) {
            id = child;
            continue;
        }
        // run resets the statement and clears its bindings, so the one prepared insert serves
        // every part.
        insert.bind(1, id).bind(2, part).bind(3, upperName(part)).run();
        id = db.lastInsertId();
    }
    return id;
}

// Runs a call on a key that must exist: StatusFileNotFound when it does not.
template <typename Body>
long onKey(const QString& file, QString& reason, Mode mode, RegistryRoot root, const QString& path,
           Body&& body) {
    QStringList parts;
    // A bad path is answered before the file is opened, so it never creates, locks or reports the
    // file.
    if (const long status = splitPath(root, path, parts))
        return status;
    return run(file, reason, mode, [&](RegistryDatabase& db) -> long {
        const auto key = findKey(db, root, parts);
        // The body also gets the parts, so that the delete calls can tell the root from a key
        // below it.
        return key ? body(db, key, parts) : StatusFileNotFound;
    });
}

// Runs a call on a key that is created, with every key above it, when missing.
template <typename Body>
long onNewKey(const QString& file, QString& reason, RegistryRoot root, const QString& path, Body&& body) {
    QStringList parts;
    if (const long status = splitPath(root, path, parts))
        return status;
    return run(file, reason, Mode::Write,
               [&](RegistryDatabase& db) -> long { return body(db, createKeyPath(db, root, parts)); });
}

QByteArray joinStrings(const QStringList& strings) {
    QByteArray bytes;
    for (const auto& s : strings) {
        bytes += s.toUtf8();
        // Each string ends in a NUL, so an empty string survives: A and "" become A\0\0, which
        // splitStrings turns back into A and "", while an empty list is an empty blob.
        bytes += '\0';
    }
    return bytes;
}

QStringList splitStrings(const QByteArray& bytes) {
    QStringList strings;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\0', start);
        if (end < 0)
            end = bytes.size();
        strings += QString::fromUtf8(bytes.mid(start, end - start));
        start = end + 1;
    }
    return strings;
}

void bindValue(RegistryStatement& st, int index, const RegistryValue& value) {
    switch (value.type) {
    case RegistryType::DWord:
        // Widened for binding; readValue narrows it back to 32 unsigned bits.
        st.bind(index, std::int64_t(value.number));
        break;
    case RegistryType::Binary:
        st.bindBlob(index, value.bytes);
        break;
    case RegistryType::MultiString:
        st.bindBlob(index, joinStrings(value.strings));
        break;
    default:
        st.bind(index, value.text);
        break;
    }
}

RegistryValue readValue(const RegistryStatement& st, int typeColumn, int dataColumn) {
    RegistryValue value;
    value.type = RegistryType(st.integer(typeColumn));
    switch (value.type) {
    case RegistryType::DWord:
        value.number = std::uint32_t(st.integer(dataColumn));
        break;
    case RegistryType::Binary:
        value.bytes = st.blob(dataColumn);
        break;
    case RegistryType::MultiString:
        value.strings = splitStrings(st.blob(dataColumn));
        break;
    default:
        value.text = st.text(dataColumn);
        break;
    }
    return value;
}

// Sorts by the upper-case Windows-1252 form, as the key lists are shown.
template <typename T, typename Name> void sortByName(QList<T>& list, Name name) {
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        const QString fa = upperName(name(a));
        const QString fb = upperName(name(b));
        const std::string ca = toCp1252(fa.toUtf8().toStdString());
        const std::string cb = toCp1252(fb.toUtf8().toStdString());
        // Names with the same Windows-1252 form still get a fixed order from their QString
        // comparison, and stable_sort keeps row order for exact ties.
        if (ca != cb)
            return ca < cb;
        return fa < fb;
    });
}

struct Child {
    std::int64_t id;
    QString name;
};

QList<Child> children(const RegistryDatabase& db, std::int64_t parent) {
    QList<Child> list;
    RegistryStatement select(db, "SELECT id, name FROM keys WHERE parent = ?1");
    select.bind(1, parent);
    while (select.step())
        list.append({select.integer(0), select.text(1)});
    sortByName(list, [](const Child& c) { return c.name; });
    return list;
}

QList<NamedRegistryValue> valuesOf(const RegistryDatabase& db, std::int64_t key) {
    QList<NamedRegistryValue> list;
    RegistryStatement select(db, "SELECT name, type, data FROM vals WHERE key = ?1");
    select.bind(1, key);
    while (select.step())
        list.append({select.text(0), readValue(select, 1, 2)});
    sortByName(list, [](const NamedRegistryValue& v) { return v.name; });
    return list;
}

QString spelledPath(const RegistryDatabase& db, RegistryRoot root, const QStringList& parts) {
    // Used only after findKey found the path in the same transaction, so each step below finds a
    // row and its stored spelling.
    std::int64_t id = findChild(db, 0, rootName(root));
    QStringList spelled;
    RegistryStatement name(db, "SELECT id, name FROM keys WHERE parent = ?1 AND fold = ?2");
    for (const auto& part : parts) {
        name.bind(1, id).bind(2, upperName(part));
        name.step();
        id = name.integer(0);
        spelled += name.text(1);
        name.reset();
    }
    return spelled.join(QLatin1Char('\\'));
}

void setValueOf(const RegistryDatabase& db, std::int64_t key, const QString& name,
                const RegistryValue& value) {
    // An existing value keeps the case of its name.
    RegistryStatement upsert(db, "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
                                 " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type,"
                                 " data = excluded.data");
    // Conflicts are found through the fold: setting FARBE where Farbe exists replaces its type and
    // data, and the name stays Farbe.
    upsert.bind(1, key).bind(2, name).bind(3, upperName(name)).bind(4, std::int64_t(value.type));
    bindValue(upsert, 5, value);
    upsert.run();
}

void deleteKeys(const RegistryDatabase& db, std::int64_t top) {
    // The recursive query collects the top key's id and the ids of all keys below it, at any
    // depth.
    const char* below = "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
                        " SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id)";
    RegistryStatement values(db, (QByteArray(below) + " DELETE FROM vals WHERE key IN sub").constData());
    // Values go first: once the key rows are gone, the query can no longer reach the keys below
    // the top, and their values would be left behind.
    values.bind(1, top).run();
    RegistryStatement keys(db, (QByteArray(below) + " DELETE FROM keys WHERE id IN sub").constData());
    keys.bind(1, top).run();
}

} // namespace

RegistryStore::RegistryStore() : file_(defaultFile()) {}

RegistryStore::RegistryStore(const QString& file) : file_(file) {}

QString RegistryStore::defaultFile() {
    // TESSARIN_REGISTRY names the file outright; otherwise it lies under XDG_CONFIG_HOME or,
    // without that, $HOME/.config, as tessarin/registry.db.
    const QString named = qEnvironmentVariable("TESSARIN_REGISTRY");
    if (!named.isEmpty())
        return named;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tessarin/registry.db");
}

long RegistryStore::openKey(RegistryRoot root, const QString& path) const {
    // Only tells whether the key exists: a read transaction is opened and closed and nothing stays
    // open, and a missing file gives StatusFileNotFound.
    return onKey(file_, failureReason_, Mode::Read, root, path,
                 [](RegistryDatabase&, std::int64_t, const QStringList&) -> long { return StatusSuccess; });
}

long RegistryStore::createKey(RegistryRoot root, const QString& path) {
    return onNewKey(file_, failureReason_, root, path,
                    [](RegistryDatabase&, std::int64_t) -> long { return StatusSuccess; });
}

long RegistryStore::queryValue(RegistryRoot root, const QString& path, const QString& name,
                               RegistryValue& value) const {
    value = {};
    return onKey(file_, failureReason_, Mode::Read, root, path,
                 [&](RegistryDatabase& db, std::int64_t key, const QStringList&) -> long {
                     RegistryStatement select(db, "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2");
                     select.bind(1, key).bind(2, upperName(name));
                     if (!select.step())
                         return StatusFileNotFound;
                     value = readValue(select, 0, 1);
                     return StatusSuccess;
                 });
}

long RegistryStore::setValue(RegistryRoot root, const QString& path, const QString& name,
                             const RegistryValue& value) {
    // Checked before the file is opened, so a bad type or a name over 16383 characters creates
    // neither the key nor the file.
    if (!isKeptType(value.type) || !isValidValueName(name))
        return StatusInvalidParameter;
    return onNewKey(file_, failureReason_, root, path, [&](RegistryDatabase& db, std::int64_t key) -> long {
        setValueOf(db, key, name, value);
        return StatusSuccess;
    });
}

long RegistryStore::deleteValue(RegistryRoot root, const QString& path, const QString& name) {
    return onKey(file_, failureReason_, Mode::Write, root, path,
                 [&](RegistryDatabase& db, std::int64_t key, const QStringList&) -> long {
                     RegistryStatement remove(db, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
                     remove.bind(1, key).bind(2, upperName(name)).run();
                     // changes counts the rows that the delete just removed; 0 means the value was
                     // not there, and nothing is committed.
                     return db.changes() ? StatusSuccess : StatusFileNotFound;
                 });
}

long RegistryStore::deleteKey(RegistryRoot root, const QString& path) {
    return onKey(file_, failureReason_, Mode::Write, root, path,
                 [&](RegistryDatabase& db, std::int64_t key, const QStringList& parts) -> long {
                     // The root, or a key that still has subkeys, is refused; the key's values
                     // alone do not stop the deletion.
                     if (parts.isEmpty() || !children(db, key).isEmpty())
                         return StatusAccessDenied;
                     deleteKeys(db, key);
                     return StatusSuccess;
                 });
}

long RegistryStore::deleteTree(RegistryRoot root, const QString& path) {
    return onKey(file_, failureReason_, Mode::Write, root, path,
                 [&](RegistryDatabase& db, std::int64_t key, const QStringList& parts) -> long {
                     // Unlike deleteKey, subkeys do not stop this; only the root is refused.
                     if (parts.isEmpty())
                         return StatusAccessDenied;
                     deleteKeys(db, key);
                     return StatusSuccess;
                 });
}

long RegistryStore::subKeyNames(RegistryRoot root, const QString& path, QStringList& names) const {
    names.clear();
    return onKey(file_, failureReason_, Mode::Read, root, path,
                 [&](RegistryDatabase& db, std::int64_t key, const QStringList&) -> long {
                     for (const auto& child : children(db, key))
                         names += child.name;
                     return StatusSuccess;
                 });
}

long RegistryStore::values(RegistryRoot root, const QString& path, QList<NamedRegistryValue>& values) const {
    values.clear();
    return onKey(file_, failureReason_, Mode::Read, root, path,
                 [&](RegistryDatabase& db, std::int64_t key, const QStringList&) -> long {
                     values = valuesOf(db, key);
                     return StatusSuccess;
                 });
}

long RegistryStore::readTree(RegistryRoot root, const QString& path, QList<RegistryKeyData>& keys) const {
    keys.clear();
    return onKey(file_, failureReason_, Mode::Read, root, path,
                 [&](RegistryDatabase& db, std::int64_t top, const QStringList& parts) -> long {
                     // Depth first, children in their listed order, so that a
                     // parent always comes before its children; paths as the
                     // keys spell them, not as the caller did.
                     QList<Child> stack{{top, spelledPath(db, root, parts)}};
                     while (!stack.isEmpty()) {
                         // Children are pushed in reverse so that the first listed is popped next:
                         // with children A and B, A and everything below it come before B.
                         const Child key = stack.takeLast();
                         keys.append({root, key.name, valuesOf(db, key.id)});
                         const auto below = children(db, key.id);
                         for (auto it = below.crbegin(); it != below.crend(); ++it)
                             stack.append({it->id, key.name.isEmpty()
                                                       ? it->name
                                                       : key.name + QLatin1Char('\\') + it->name});
                     }
                     return StatusSuccess;
                 });
}

long RegistryStore::writeTree(const QList<RegistryKeyData>& keys) {
    QList<QStringList> paths;
    // Every path and value is checked before the file is opened, so one bad entry writes nothing;
    // the split parts are kept for the write.
    for (const auto& key : keys) {
        QStringList parts;
        if (const long status = splitPath(key.root, key.path, parts))
            return status;
        for (const auto& value : key.values)
            if (!isKeptType(value.value.type) || !isValidValueName(value.name))
                return StatusInvalidParameter;
        paths.append(parts);
    }
    return run(file_, failureReason_, Mode::Write, [&](RegistryDatabase& db) -> long {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // All keys go into one transaction, so a failure part way leaves the file as it was.
            const auto id = createKeyPath(db, keys[i].root, paths[i]);
            for (const auto& value : keys[i].values)
                setValueOf(db, id, value.name, value.value);
        }
        return StatusSuccess;
    });
}

long RegistryStore::flush(RegistryRoot root) const {
    if (!isStoredRoot(root))
        return StatusInvalidHandle;
    if (!QFileInfo::exists(file_))
        return StatusSuccess;
    const long status =
        run(file_, failureReason_, Mode::Read, [](RegistryDatabase&) -> long { return StatusSuccess; });
    // An existing file that has no tables yet counts as flushed; other failures, such as a
    // damaged, foreign or locked file, are returned.
    return status == StatusFileNotFound ? StatusSuccess : status;
}

} // namespace tessarin::win
