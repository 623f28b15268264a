/*
 * A filter on the whole application swallows key presses in QTextEdit and QPlainTextEdit that
 * carry Alt without Ctrl and would type a printable character. Returning true keeps the edit from
 * getting them, and all other events pass on. install goes through installApplicationFilterOnce,
 * so repeated calls add no second filter.
 */
#include "gui/alt_letters_type_nothing.h"

#include "gui/application_filter.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tessarin::gui {

namespace {

bool isMultiLineEdit(const QObject* watched) {
    return qobject_cast<const QTextEdit*>(watched) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(watched) != nullptr;
}

bool typesWithAltAlone(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    // Empty text, as for a bare modifier, and control characters pass through untouched.
    return held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier) && !key.text().isEmpty() &&
           key.text().at(0).isPrint();
}

} // namespace

void AltLettersTypeNothing::install() {
    installApplicationFilterOnce<AltLettersTypeNothing>();
}

bool AltLettersTypeNothing::eventFilter(QObject* watched, QEvent* event) {
    return event->type() == QEvent::KeyPress && isMultiLineEdit(watched) &&
           typesWithAltAlone(*static_cast<QKeyEvent*>(event));
}

} // namespace tessarin::gui
