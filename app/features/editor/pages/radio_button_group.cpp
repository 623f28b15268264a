/*
 * Keeps a list of button and value pairs beside a QButtonGroup, plus the last value given.
 * setValue checks the button whose value matches under sameValue, or clears every button. value
 * reads back the checked button's value and falls back to the given value. Lookups walk the list
 * in order, so when two buttons carry the same value the first one wins.
 */
#include "editor/pages/radio_button_group.h"

namespace tessarin::editor {

namespace {

// Only these types count as numbers; a numeric text, a bool or a null QVariant does not.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

void RadioButtonGroup::fill(const QList<QPair<QAbstractButton*, QVariant>>& buttons) {
    // The old buttons leave the QButtonGroup so they no longer share its exclusivity; the buttons
    // themselves are not deleted.
    for (const auto& [button, value] : std::as_const(buttons_)) {
        group_.removeButton(button);
    }
    buttons_ = buttons;
    for (const auto& [button, value] : buttons) {
        group_.addButton(button);
    }
}

bool RadioButtonGroup::sameValue(const QVariant& a, const QVariant& b) {
    if (isNumber(a) && isNumber(b)) {
        // Example: Int 1 and Double 1.0 both give 1.0, so they match.
        return a.toDouble() == b.toDouble();
    }
    if (isNumber(a) != isNumber(b)) {
        // A number stored in a text (or an empty field) never equals a number.
        return false;
    }
    // Text must match exactly: "1" equals "1", but " 1" does not.
    return a.toString() == b.toString();
}

QAbstractButton* RadioButtonGroup::buttonOf(const QVariant& value) const {
    for (const auto& [button, carried] : buttons_) {
        if (sameValue(carried, value)) {
            return button;
        }
    }
    return nullptr;
}

void RadioButtonGroup::setValue(const QVariant& value) {
    given_ = value;
    if (QAbstractButton* button = buttonOf(value)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; none may be.
    group_.setExclusive(false);
    for (const auto& [button, carried] : std::as_const(buttons_)) {
        button->setChecked(false);
    }
    // Exclusivity comes back at once, so the user's next click again checks just one button.
    group_.setExclusive(true);
}

QAbstractButton* RadioButtonGroup::selected() const {
    return group_.checkedButton();
}

QVariant RadioButtonGroup::value() const {
    if (const QAbstractButton* button = selected()) {
        for (const auto& [candidate, carried] : buttons_) {
            if (candidate == button) {
                return carried;
            }
        }
    }
    // With nothing checked, this returns the value last passed to setValue, such as the 0 the art
    // page gives for a null FLAECHE.
    return given_;
}

bool RadioButtonGroup::contains(const QObject* button) const {
    for (const auto& [candidate, carried] : buttons_) {
        if (candidate == button) {
            return true;
        }
    }
    return false;
}

} // namespace tessarin::editor
