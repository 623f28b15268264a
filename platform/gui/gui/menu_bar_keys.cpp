#include "gui/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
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
    if (event->type() == QEvent::ShortcutOverride) {
        // Asked first whether the focus widget wants the key for itself: a
        // key the bar takes is claimed here, so that no shortcut of a child
        // window runs, and comes back as an ordinary press.
        auto* key = static_cast<QKeyEvent*>(event);
        takenKey_ = 0;
        if (!servesKeysOf(watched)) {
            return false;
        }
        const bool f10 = key->key() == Qt::Key_F10 && modifiersOf(*key) == Qt::NoModifier;
        if (f10 || menuOfLetter(*key, static_cast<QWidget*>(watched)) != nullptr) {
            takenKey_ = key->key();
            key->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || takenKey_ == 0) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const int taken = std::exchange(takenKey_, 0);
    if (key->key() != taken || bar_ == nullptr) {
        return false;
    }
    const QScopedValueRollback forwarding(forwarding_, true);
    if (taken == Qt::Key_F10) {
        highlightFirstMenu(static_cast<QWidget*>(watched));
    } else if (QAction* menu = menuOfLetter(*key, static_cast<QWidget*>(watched))) {
        openWithFirstItem(menu);
    }
    return true;
}

bool MenuBarKeys::servesKeysOf(const QObject* receiver) const {
    if (bar_ == nullptr || !bar_->isVisible() || !bar_->isEnabled() || !receiver->isWidgetType() ||
        QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    const QWidget* window = bar_->window();
    const QWidget* modal = QApplication::activeModalWidget();
    return static_cast<const QWidget*>(receiver)->window() == window && (modal == nullptr || modal == window);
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
