#pragma once
// Creates windows and table classes by class name, as the system does at run
// time (menu commands, table classes named in settings). A class is
// registered once under its name; names compare without regard to case.
#include "gui/tessarin_gui_export.h"
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tessarin::gui {

class TESSARIN_GUI_EXPORT ClassFactory {
public:
    // Makes an object of the class with the given owner (may be nullptr).
    using Creator = std::function<QObject*(QWidget* owner)>;

    // Registers `creator` under `className`, replacing an earlier one.
    static void registerClass(const QString& className, Creator creator);
    // Registers a class through its meta-object under its own class name,
    // without the namespace the class lives in: menus, stored tables and the
    // user name it as the system spells it. The class needs a Q_INVOKABLE constructor taking the owner as
    // QWidget* or QObject*, or one without arguments.
    static void registerClass(const QMetaObject& metaObject);
    static void unregisterClass(const QString& className);
    static bool isRegistered(const QString& className);
    static QStringList classNames();

    // A new object of the registered class, or nullptr when no class of that
    // name is registered or it could not be made.
    static QObject* create(const QString& className, QWidget* owner = nullptr);

    // The same for a meta-object that is not registered.
    static QObject* createFromMetaObject(const QMetaObject& metaObject, QWidget* owner);

    // The class's name without its namespace: "WDTAOBJVERW" for
    // "tessarin::editor::WDTAOBJVERW".
    static QString className(const QMetaObject& metaObject);
};

} // namespace tessarin::gui
