/*
 * Forwards status text to the tables library's status bar helper, and keeps each text a StatusSink
 * receives.
 */
#include "catalogue/status_sink.h"

#include "tables/status_bar_text.h"

namespace tessarin::catalogue {

void showStatusText(const QString& text) {
    tables::showStatusBarText(text);
}

void StatusSink::showMessage(const QString& text, int) {
    messages_ << text;
}

} // namespace tessarin::catalogue
