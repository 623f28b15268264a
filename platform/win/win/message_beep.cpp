/*
 * Keeps one sink behind a mutex; messageBeep copies it under the lock and calls it outside, so a
 * sink may itself call setBeepSink.
 */
#include "win/message_beep.h"

#include <mutex>

namespace tessarin::win {
namespace {

std::mutex gMutex;
BeepSink gSink;

} // namespace

void messageBeep(BeepSound sound) {
    BeepSink sink;
    {
        std::lock_guard lock(gMutex);
        sink = gSink;
    }
    if (sink)
        sink(sound);
}

void setBeepSink(BeepSink sink) {
    std::lock_guard lock(gMutex);
    gSink = std::move(sink);
}

} // namespace tessarin::win
