/*
 * Runs commands by name: a name goes to the first object, up the QObject parent chain, that has a
 * public method of that name without arguments. Failing that, a class registered under the name in
 * ClassFactory is made and shown. Menu actions and push buttons are wired to this dispatch. A
 * dynamic property marks what is already wired, so repeated calls never connect anything twice.
 */
#include "gui/command_dispatch.h"

#include "gui/class_factory.h"
#include "gui/gui_log.h"
#include "gui/window_nesting.h"

#include <QActionEvent>
#include <QEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>

namespace tessarin::gui {

namespace {

// kCommandProperty holds an action's command name. kConnectedProperty marks actions, menus,
// sources and buttons already wired, since a second connection would run the command twice.
constexpr const char* kCommandProperty = "NameSym";
constexpr const char* kConnectedProperty = "tessarinCommandConnected";

// The index of the method to call, -1 when there is none.
int findMethod(const QMetaObject* meta, const QString& command) {
    // Inherited methods have the lower indices, so scanning downward from the top finds the most
    // derived class's method first. An exact match returns at once. Otherwise the first
    // case-insensitive match is kept: for the command "save", "save" beats "Save".
    int caseless = -1;
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        // Only public methods without parameters count; signals and constructors are skipped.
        if (method.parameterCount() != 0 || method.methodType() == QMetaMethod::Signal ||
            method.methodType() == QMetaMethod::Constructor || method.access() != QMetaMethod::Public) {
            continue;
        }
        const QString name = QString::fromLatin1(method.name());
        if (name == command) {
            return i;
        }
        if (caseless < 0 && name.compare(command, Qt::CaseInsensitive) == 0) {
            caseless = i;
        }
    }
    return caseless;
}

void showCreated(QObject* made) {
    auto* widget = qobject_cast<QWidget*>(made);
    if (widget == nullptr) {
        return;
    }
    // A window's own Show() slot is preferred over QWidget::show. An object that is not a widget
    // is made but not shown.
    const int show = made->metaObject()->indexOfMethod("Show()");
    if (show >= 0) {
        made->metaObject()->method(show).invoke(made, Qt::DirectConnection);
    } else {
        widget->show();
    }
}

// Connects the actions as they come, so items added at run time dispatch too.
class CommandWatcher : public QObject {
public:
    // The watcher is parented to the source, so it dies with the menu; owner_ is a QPointer, so a
    // destroyed owner just stops the dispatch.
    CommandWatcher(QWidget* source, QObject* owner, std::function<void(const QString&)> unknown)
        : QObject(source), owner_(owner), unknown_(std::move(unknown)) {
        for (QAction* action : source->actions()) {
            attach(action);
        }
        source->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ActionAdded) {
            attach(static_cast<QActionEvent*>(event)->action());
        }
        // The event is never consumed, so the source still handles ActionAdded itself.
        return QObject::eventFilter(watched, event);
    }

private:
    void attach(QAction* action) {
        if (action == nullptr) {
            return;
        }
        // A sub-menu action gets a watcher of its own instead of a connection. The flag on the
        // sub-menu prevents a second watcher when the same menu is added again.
        if (QMenu* sub = action->menu()) {
            if (!sub->property(kConnectedProperty).toBool()) {
                sub->setProperty(kConnectedProperty, true);
                new CommandWatcher(sub, owner_, unknown_);
            }
            return;
        }
        if (action->property(kConnectedProperty).toBool()) {
            return;
        }
        action->setProperty(kConnectedProperty, true);
        QObject::connect(action, &QAction::triggered, this, [this, action = QPointer<QAction>(action)] {
            if (action.isNull() || owner_.isNull()) {
                return;
            }
            // The name is read at trigger time, so a later setCommandName takes effect without
            // rewiring.
            const QString command = commandName(action);
            if (command.isEmpty()) {
                return;
            }
            if (dispatchCommand(owner_, command) == DispatchResult::Unknown && unknown_) {
                unknown_(command);
            }
        });
    }

    QPointer<QObject> owner_;
    std::function<void(const QString&)> unknown_;
};

// Whether a method of that name is found on `from` or a window owning it,
// as dispatchCommand looks for one.
bool reachesMethod(const QObject* from, const QString& name) {
    // This is the same parent-chain walk as in dispatchCommand and canDispatch, but without the
    // class fallback.
    for (const QObject* target = from; target != nullptr; target = target->parent()) {
        if (findMethod(target->metaObject(), name) >= 0) {
            return true;
        }
    }
    return false;
}

} // namespace

QString commandName(const QAction* action) {
    return action != nullptr ? action->property(kCommandProperty).toString() : QString();
}

void setCommandName(QAction* action, const QString& name) {
    if (action != nullptr) {
        action->setProperty(kCommandProperty, name);
    }
}

bool hasCommandMethod(const QObject* owner, const QString& command) {
    // Unlike canDispatch, this looks only at the owner itself and does not trim the name.
    return owner != nullptr && !command.isEmpty() && findMethod(owner->metaObject(), command) >= 0;
}

bool canDispatch(const QObject* owner, const QString& command) {
    const QString name = command.trimmed();
    if (name.isEmpty()) {
        return false;
    }
    for (const QObject* target = owner; target != nullptr; target = target->parent()) {
        if (findMethod(target->metaObject(), name) >= 0) {
            return true;
        }
    }
    return ClassFactory::isRegistered(name);
}

DispatchResult dispatchCommand(QObject* owner, const QString& command, QObject** created) {
    if (created != nullptr) {
        *created = nullptr;
    }
    const QString name = command.trimmed();
    if (name.isEmpty()) {
        return DispatchResult::Unknown;
    }
    // A window that has no method of that name passes the command on to the
    // window that owns it.
    for (QObject* target = owner; target != nullptr; target = target->parent()) {
        const int index = findMethod(target->metaObject(), name);
        if (index >= 0) {
            // DirectConnection runs the method synchronously, before dispatchCommand returns.
            target->metaObject()->method(index).invoke(target, Qt::DirectConnection);
            return DispatchResult::Called;
        }
    }
    if (!ClassFactory::isRegistered(name)) {
        qCWarning(dispatchLog) << "command" << name << "reaches no method and no class";
        return DispatchResult::Unknown;
    }
    // The owner becomes the new object's owner only when it is a widget; otherwise nullptr is
    // passed.
    QObject* made = ClassFactory::create(name, qobject_cast<QWidget*>(owner));
    if (made == nullptr) {
        return DispatchResult::Unknown;
    }
    // created is set only on success and before showing, so the caller gets the object even if
    // Show() deletes nothing.
    if (created != nullptr) {
        *created = made;
    }
    showCreated(made);
    return DispatchResult::Created;
}

void connectButtons(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const QString name = button->objectName();
        // Unnamed buttons, buttons already wired and buttons inside another data window (as
        // insideOtherDataWindow judges) are skipped.
        if (name.isEmpty() || button->property(kConnectedProperty).toBool() ||
            insideOtherDataWindow(button, window)) {
            continue;
        }
        // The search starts at the window, not at the button's parent.
        if (!reachesMethod(window, name)) {
            qCWarning(dispatchLog) << "push button" << name << "of" << window->metaObject()->className()
                                   << "reaches no method";
            continue;
        }
        button->setProperty(kConnectedProperty, true);
        // With the window as context object, the connection goes when the window does. The click
        // redispatches by name each time.
        QObject::connect(button, &QPushButton::clicked, window,
                         [window, name] { dispatchCommand(window, name); });
    }
}

QStringList unwiredButtons(const QWidget* window) {
    QStringList unwired;
    if (window == nullptr) {
        return unwired;
    }
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        const QString name = button->objectName();
        // Unlike connectButtons, this starts from the button's own parent widget and only checks
        // names beginning with "PB".
        if (name.startsWith(QLatin1String("PB"), Qt::CaseInsensitive) &&
            !reachesMethod(button->parentWidget(), name)) {
            unwired << name;
        }
    }
    return unwired;
}

void connectCommands(QWidget* source, QObject* owner, std::function<void(const QString&)> unknown) {
    // The flag keeps a second call from adding a second watcher, which would run every command
    // twice.
    if (source == nullptr || source->property(kConnectedProperty).toBool()) {
        return;
    }
    source->setProperty(kConnectedProperty, true);
    new CommandWatcher(source, owner, std::move(unknown));
}

} // namespace tessarin::gui
