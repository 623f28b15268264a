/*
 * Keeps one process-wide registry that maps class names to creator functions, so that objects can
 * be made from a name given at run time. Names are trimmed and upper-cased to form the key, and
 * the spelling as registered is kept beside the creator for listing. One mutex guards every read
 * and write of the registry. Classes registered through a meta-object go through
 * createFromMetaObject, which tries the owner-taking constructors before the one without
 * arguments.
 */
#include "gui/class_factory.h"

#include "core/class_name.h"
#include "gui/gui_log.h"

#include <QMutex>

namespace tessarin::gui {

namespace {

// Both hashes use the same key, so registering and unregistering keep them in step. isRegistered
// and create read creators, and classNames reads spelling.
struct Registry {
    QMutex mutex;
    QHash<QString, ClassFactory::Creator> creators; // by upper-cased name
    QHash<QString, QString> spelling;               // the name as registered
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// For example, " wdtaObjVerw " gives "WDTAOBJVERW", which is also the key for "WDTAOBJVERW".
QString key(const QString& className) {
    return className.trimmed().toUpper();
}

} // namespace

void ClassFactory::registerClass(const QString& className, Creator creator) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.creators.insert(key(className), std::move(creator));
    // Registering "Foo" and then "FOO" replaces both the creator and the listed spelling, so
    // classNames then shows "FOO".
    r.spelling.insert(key(className), className.trimmed());
}

void ClassFactory::registerClass(const QMetaObject& metaObject) {
    const QMetaObject* mo = &metaObject;
    registerClass(className(metaObject), [mo](QWidget* owner) { return createFromMetaObject(*mo, owner); });
}

void ClassFactory::unregisterClass(const QString& className) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.creators.remove(key(className));
    r.spelling.remove(key(className));
}

bool ClassFactory::isRegistered(const QString& className) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.creators.contains(key(className));
}

QStringList ClassFactory::classNames() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names = r.spelling.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QObject* ClassFactory::create(const QString& className, QWidget* owner) {
    Creator creator;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        // The creator is copied out and the lock is released before it is called, so a creator
        // that calls back into the factory does not block on the non-recursive mutex.
        creator = r.creators.value(key(className));
    }
    // value() gives an empty std::function for an unknown key, and that is the test for "not
    // registered".
    if (!creator) {
        qCWarning(factoryLog) << "no class registered under" << className;
        return nullptr;
    }
    return creator(owner);
}

QObject* ClassFactory::createFromMetaObject(const QMetaObject& metaObject, QWidget* owner) {
    // newInstance returns nullptr when the class has no Q_INVOKABLE constructor matching these
    // arguments. The QWidget* form is tried first, then QObject*, then none.
    if (QObject* made = metaObject.newInstance(Q_ARG(QWidget*, owner))) {
        return made;
    }
    if (QObject* made = metaObject.newInstance(Q_ARG(QObject*, owner))) {
        return made;
    }
    QObject* made = metaObject.newInstance();
    if (made == nullptr) {
        qCWarning(factoryLog) << "class" << metaObject.className()
                              << "has no constructor the factory can call";
    } else if (owner != nullptr && made->parent() == nullptr && !made->isWidgetType()) {
        made->setParent(owner);
    }
    return made;
}

QString ClassFactory::className(const QMetaObject& metaObject) {
    // The namespace is stripped, so the key matches the name that menus and settings use.
    const std::string_view name = unqualifiedClassName(metaObject.className());
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace tessarin::gui
