#include "gui/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOptionMenuItem>

#include <utility>

namespace tessarin::gui {

namespace {

// The application's look, with a menu bar that the keyboard reaches: a lone
// Alt highlights its first menu, and arrows and Enter move through it. The
// highlighted menu shows as such also while it is not open.
class KeyboardMenuStyle : public QProxyStyle {
public:
    KeyboardMenuStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && (option->state & State_Selected) != 0) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem highlighted(*item);
                highlighted.state |= State_Sunken;
                QProxyStyle::drawControl(element, &highlighted, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

Qt::KeyboardModifiers modifiersOf(const QKeyEvent& key) {
    return key.modifiers() & ~Qt::KeypadModifier;
}

} // namespace

MenuBarKeys* MenuBarKeys::attach(QMenuBar* bar) {
    return new MenuBarKeys(bar);
}

MenuBarKeys::MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    auto* style = new KeyboardMenuStyle;
    style->setParent(bar);
    bar->setStyle(style);
    qApp->installEventFilter(this);
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (forwarding_) {
        return false;
    }
    if (event->type() == QEvent::WindowActivate && bar_ != nullptr && watched == bar_->window() &&
        waitingForBarWindow_) {
        // Once the activation has given the window its focus widget back.
        QMetaObject::invokeMethod(
            this,
            [this, work = std::exchange(waitingForBarWindow_, nullptr)] {
                const QScopedValueRollback forwarding(forwarding_, true);
                work();
            },
            Qt::QueuedConnection);
        return false;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        lentKey(watched, *static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress)) {
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Asked first whether the focus widget wants the key for itself: a
        // key the bar takes is claimed here, so that no shortcut of a child
        // window runs, and comes back as an ordinary press.
        auto* key = static_cast<QKeyEvent*>(event);
        takenKey_ = 0;
        // A key pressed with Alt, also one that a shortcut takes before it
        // is pressed, makes the Alt no lone one.
        if (key->key() != Qt::Key_Alt) {
            altAlone_ = false;
        }
        if (!servesKeysOf(watched)) {
            return false;
        }
        const bool f10 = key->key() == Qt::Key_F10 && modifiersOf(*key) == Qt::NoModifier;
        // A window of its own keeps its letters; those it leaves reach the
        // menus below.
        auto* receiver = static_cast<QWidget*>(watched);
        if (f10 || (!isOwnedWindow(receiver->window()) && menuOfLetter(*key, receiver) != nullptr)) {
            takenKey_ = key->key();
            key->accept();
            return true;
        }
        return false;
    }
    // A window system's key reaches the window's own object before the
    // widget that takes it; the bar takes it there.
    if (event->type() != QEvent::KeyPress || takenKey_ == 0 || !watched->isWidgetType()) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const int taken = std::exchange(takenKey_, 0);
    if (key->key() != taken || bar_ == nullptr) {
        return false;
    }
    auto* receiver = static_cast<QWidget*>(watched);
    if (isOwnedWindow(receiver->window())) {
        inBarWindow([this] { highlightFirstMenu(keyTargetOfBarWindow()); });
        return true;
    }
    const QScopedValueRollback forwarding(forwarding_, true);
    if (taken == Qt::Key_F10) {
        highlightFirstMenu(receiver);
    } else if (QAction* menu = menuOfLetter(*key, receiver)) {
        openWithFirstItem(menu);
    }
    return true;
}

bool MenuBarKeys::lentKey(QObject* watched, const QKeyEvent& key, bool pressed) {
    if (!watched->isWidgetType() || !isOwnedWindow(static_cast<QWidget*>(watched)->window()) ||
        !servesKeysOf(watched)) {
        return false;
    }
    if (key.key() == Qt::Key_Alt) {
        // Whether Alt itself counts among the modifiers of its own press
        // and release depends on the window system.
        const bool alone = (modifiersOf(key) & ~Qt::AltModifier) == Qt::NoModifier;
        if (pressed) {
            altAlone_ = alone;
            return false;
        }
        if (!std::exchange(altAlone_, false) || !alone) {
            return false;
        }
        inBarWindow([this] { highlightFirstMenu(keyTargetOfBarWindow()); });
        return true;
    }
    if (!pressed) {
        return false;
    }
    altAlone_ = false;
    // Only a key that went up to the window unused, so that the window's
    // own controls, letters and shortcuts come first.
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) {
        return false;
    }
    if (QAction* menu = menuOfLetter(key, window)) {
        inBarWindow([this, menu = QPointer<QAction>(menu)] {
            if (menu != nullptr) {
                openWithFirstItem(menu);
            }
        });
        return true;
    }
    QAction* item = itemOfShortcut(key);
    if (item == nullptr) {
        return false;
    }
    inBarWindow([item = QPointer<QAction>(item)] {
        if (item != nullptr && item->isEnabled()) {
            item->trigger();
        }
    });
    return true;
}

QAction* MenuBarKeys::itemOfShortcut(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    QList<QAction*> items = bar_->actions();
    while (!items.isEmpty()) {
        QAction* item = items.takeFirst();
        if (!item->isEnabled()) {
            continue;
        }
        if (item->menu() != nullptr) {
            items << item->menu()->actions();
        } else if (item->shortcuts().contains(pressed)) {
            return item;
        }
    }
    return nullptr;
}

bool MenuBarKeys::isOwnedWindow(const QWidget* window) const {
    const Qt::WindowType type = window->windowType();
    return bar_ != nullptr && window != bar_->window() && (type == Qt::Window) && !window->isModal() &&
           window->parentWidget() != nullptr && window->parentWidget()->window() == bar_->window();
}

void MenuBarKeys::inBarWindow(std::function<void()> work) {
    QWidget* window = bar_->window();
    if (window->isActiveWindow()) {
        const QScopedValueRollback forwarding(forwarding_, true);
        work();
        return;
    }
    waitingForBarWindow_ = std::move(work);
    window->raise();
    window->activateWindow();
}

QWidget* MenuBarKeys::keyTargetOfBarWindow() const {
    QWidget* window = bar_->window();
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
}

bool MenuBarKeys::servesKeysOf(const QObject* receiver) const {
    if (bar_ == nullptr || !bar_->isVisible() || !bar_->isEnabled() || !receiver->isWidgetType() ||
        QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    const QWidget* window = static_cast<const QWidget*>(receiver)->window();
    const QWidget* modal = QApplication::activeModalWidget();
    return (window == bar_->window() || isOwnedWindow(window)) && (modal == nullptr || modal == window);
}

QAction* MenuBarKeys::menuOfLetter(const QKeyEvent& key, const QWidget* receiver) const {
    if (modifiersOf(key) != Qt::AltModifier || key.key() == Qt::Key_Alt) {
        return nullptr;
    }
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
    for (QAction* menu : nearestMenuBar(receiver)->actions()) {
        if (menu->menu() != nullptr && menu->isVisible() && menu->isEnabled() &&
            QKeySequence::mnemonic(menu->text()) == pressed) {
            return menu;
        }
    }
    return nullptr;
}

QMenuBar* MenuBarKeys::nearestMenuBar(const QWidget* receiver) const {
    for (const QWidget* widget = receiver; widget != nullptr && widget != bar_->window();
         widget = widget->parentWidget()) {
        auto* own = widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (own != nullptr && own->isVisible() && own->isEnabled()) {
            return own;
        }
    }
    return bar_;
}

void MenuBarKeys::openWithFirstItem(QAction* menu) {
    for (QObject* holder : menu->associatedObjects()) {
        if (auto* bar = qobject_cast<QMenuBar*>(holder)) {
            bar->setActiveAction(menu);
        }
    }
    for (QAction* item : menu->menu()->actions()) {
        if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            menu->menu()->setActiveAction(item);
            break;
        }
    }
}

void MenuBarKeys::highlightFirstMenu(QWidget* receiver) {
    // The bar goes into its keyboard mode the way it takes a lone Alt: Alt
    // pressed where the keys go, and released. Pressed again, F10 leaves
    // that mode as Alt does.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &release);
}

} // namespace tessarin::gui
