/*
 * Finds the words a window shows for a control. It tries in turn a button's own text, then the
 * text of a label in the same window whose buddy is the control, then the title of the nearest
 * enclosing group box when that box holds no other control for values. Each text is cleaned of
 * access-key marks and a closing colon.
 */
#include "binding/shown_label.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace tessarin::binding {

namespace {

// "&Beschreibung:" as the user reads it: "Beschreibung".
QString readable(QString text) {
    // A doubled ampersand stands for a literal one, so it is parked as a placeholder character
    // while single marks are removed: "Tom && Jerry" becomes "Tom & Jerry".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
    }
    return text.trimmed();
}

// A control that values are typed or chosen in; buttons and check boxes
// carry their own words.
bool takesValues(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// Whether `group` holds no control for values but `control` (and its parts).
bool holdsOnly(const QGroupBox* group, const QWidget* control) {
    // findChildren searches at all depths, and widgets inside the control itself, such as the line
    // edit of an editable combo box, do not count against it.
    const QList<QWidget*> inside = group->findChildren<QWidget*>();
    return std::none_of(inside.begin(), inside.end(), [control](const QWidget* widget) {
        return widget != control && !control->isAncestorOf(widget) && takesValues(widget);
    });
}

} // namespace

QString shownLabel(const QWidget* control) {
    if (control == nullptr) {
        return QString();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return readable(button->text());
    }
    for (const QLabel* label : control->window()->findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            // A buddy label with no readable text is passed over, and the search goes on.
            if (const QString text = readable(label->text()); !text.isEmpty()) {
                return text;
            }
        }
    }
    for (const QWidget* up = control->parentWidget(); up != nullptr && !up->isWindow();
         up = up->parentWidget()) {
        // The nearest group box decides the result: if it holds other value controls, no outer
        // group is consulted. The climb stops at the window.
        if (const auto* group = qobject_cast<const QGroupBox*>(up)) {
            return holdsOnly(group, control) ? readable(group->title()) : QString();
        }
    }
    return QString();
}

} // namespace tessarin::binding
