#pragma once
// An X server of the test's own (Xvfb) with a window manager (openbox), for
// tests of what only a real window system does: activating windows, giving
// the focus back, raising. Both are started here and ended with the object.
// Standard library and POSIX only, so that it runs before a Qt application
// object exists.
#include <chrono>
#include <string>

#include <sys/types.h>

namespace tessarin::testing {

class PrivateXDisplay {
public:
    // Starts the server and the window manager, and waits, at most `bound`,
    // until the window manager has taken the screen and manages the windows
    // mapped from then on.
    explicit PrivateXDisplay(std::chrono::milliseconds bound = std::chrono::seconds(60));
    ~PrivateXDisplay();
    PrivateXDisplay(const PrivateXDisplay&) = delete;
    PrivateXDisplay& operator=(const PrivateXDisplay&) = delete;

    // The display's name (":N"); empty when it did not start.
    const std::string& name() const { return name_; }
    // Why it did not start; empty when it did.
    const std::string& error() const { return error_; }

private:
    bool startServer(std::chrono::steady_clock::time_point deadline);
    bool startWindowManager(std::chrono::steady_clock::time_point deadline);
    bool windowManagerAnswers();

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    int desktopsAsked_ = 0; // the number of desktops the window manager is asked for, once known
    std::string name_;
    std::string error_;
};

} // namespace tessarin::testing
