/*
 * Finds a registry class by name among four meta objects, comparing unqualified class names
 * without regard to case, and builds the match through its invokable constructor with the given
 * parent.
 */
#include "registry/registry_classes.h"

#include "registry/class_hkcr.h"
#include "registry/class_hkcu.h"
#include "registry/class_hklm.h"

#include "core/class_name.h"

namespace tessarin::registry {

_Class_Registry* createRegistryClass(const QString& className, QObject* parent) {
    for (const QMetaObject* meta : {&_Class_Registry::staticMetaObject, &Class_HKCU::staticMetaObject,
                                    &Class_HKLM::staticMetaObject, &Class_HKCR::staticMetaObject}) {
        // The namespace prefix is dropped, so "Class_HKCU" matches the class that lives in
        // tessarin::registry.
        const std::string_view name = unqualifiedClassName(meta->className());
        if (className.compare(QLatin1StringView(name.data(), qsizetype(name.size())), Qt::CaseInsensitive) ==
            0)
            return qobject_cast<_Class_Registry*>(meta->newInstance(Q_ARG(QObject*, parent)));
    }
    return nullptr;
}

} // namespace tessarin::registry
