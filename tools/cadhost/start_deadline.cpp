/*
 * A watcher thread runs the action unless the destructor signals within the bound.
 */
#include "start_deadline.h"

namespace tessarin::cadhost {

StartDeadline::StartDeadline(std::chrono::milliseconds bound, std::function<void()> whenMissed)
    : watch_([this, bound, whenMissed = std::move(whenMissed)] {
          std::unique_lock lock(mutex_);
          if (!ended_.wait_for(lock, bound, [this] { return started_; }))
              whenMissed();
      }) {}

StartDeadline::~StartDeadline() {
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    ended_.notify_one();
    watch_.join();
}

} // namespace tessarin::cadhost
