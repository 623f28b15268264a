/*
 * Keeps one process-wide sink as a function-local static; linkLog drops lines while it is empty.
 */
#include "cadlink/link_log.h"

namespace tessarin::cadlink {
namespace {

LogSink& sink() {
    static LogSink current;
    return current;
}

} // namespace

void setLinkLog(LogSink newSink) {
    sink() = std::move(newSink);
}

void linkLog(const QString& line) {
    if (sink())
        sink()(line);
}

} // namespace tessarin::cadlink
