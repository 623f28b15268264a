/*
 * Records each status text in arrival order; the timeout argument is ignored.
 */
#include "catalogue/status_sink.h"

namespace tessarin::catalogue {

void StatusSink::showMessage(const QString& text, int) {
    messages_ << text;
}

} // namespace tessarin::catalogue
