#include "base/menu_entry_name.h"

#include <QApplication>
#include <QFontMetrics>

namespace tessarin::base {

namespace {

// About as wide as the menu's other captions allow and far from the width of
// any screen.
constexpr int kWidestInAverageLetters = 60;

} // namespace

QString menuEntryName(const QString& name) {
    const QFontMetrics metrics(QApplication::font("QMenu"));
    return metrics.elidedText(name, Qt::ElideMiddle, metrics.averageCharWidth() * kWidestInAverageLetters);
}

} // namespace tessarin::base
