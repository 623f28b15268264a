#pragma once
// A radio-button group of a page: the buttons of one choice, each standing
// for a value. The group's value is the value of its selected button; while
// none is selected it is the value last given to the group, so a stored value
// that no button carries stays the group's value until the user picks one.
#include "features/tessarin_app_features_export.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QList>
#include <QPair>
#include <QVariant>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT RadioButtonGroup {
public:
    RadioButtonGroup() = default;
    RadioButtonGroup(const RadioButtonGroup&) = delete;
    RadioButtonGroup& operator=(const RadioButtonGroup&) = delete;

    // Sets the buttons and their values, replacing those set before.
    void fill(const QList<QPair<QAbstractButton*, QVariant>>& buttons);

    // Selects the button of `value`, or none when no button carries it.
    void setValue(const QVariant& value);
    QVariant value() const;
    // The button that carries `value`, nullptr when none does.
    QAbstractButton* buttonOf(const QVariant& value) const;
    QAbstractButton* selected() const;
    bool contains(const QObject* button) const;

    // Numbers match by value (1 matches 1.0), anything else by its exact text.
    static bool sameValue(const QVariant& a, const QVariant& b);

private:
    QButtonGroup group_;
    QList<QPair<QAbstractButton*, QVariant>> buttons_;
    QVariant given_;
};

} // namespace tessarin::editor
