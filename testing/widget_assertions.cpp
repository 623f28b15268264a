/*
 * Reports the buttons that gui::unwiredButtons finds in the window; the failure names the window's
 * class and lists them, joined by commas.
 */
#include "testing/widget_assertions.h"

#include "gui/command_dispatch.h"

namespace tessarin::testing {

::testing::AssertionResult everyButtonWired(const QWidget& window) {
    const QStringList unwired = gui::unwiredButtons(&window);
    if (unwired.isEmpty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << window.metaObject()->className()
           << ": these buttons reach no method: " << unwired.join(QStringLiteral(", ")).toStdString();
}

} // namespace tessarin::testing
