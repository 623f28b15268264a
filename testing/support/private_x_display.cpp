#include "support/private_x_display.h"

#include "support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tessarin::testing {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Starts `program` with its output to nowhere, except the display number
// that Xvfb writes to `keep` when it is given.
pid_t spawn(const char* const* arguments, int keep = -1) {
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    const int nowhere = open("/dev/null", O_RDWR);
    dup2(nowhere, STDIN_FILENO);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    if (keep >= 0) {
        fcntl(keep, F_SETFD, 0);
    }
    execvp(arguments[0], const_cast<char* const*>(arguments));
    _exit(127);
}

// What `command` (run by the shell) writes to its standard output.
std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char chunk[256];
    while (fgets(chunk, sizeof chunk, pipe) != nullptr) {
        output += chunk;
    }
    pclose(pipe);
    return output;
}

void end(pid_t& child) {
    if (child > 0) {
        kill(child, SIGTERM);
        exitStatusOf(child, std::chrono::seconds(10));
        child = -1;
    }
}

} // namespace

PrivateXDisplay::PrivateXDisplay(std::chrono::milliseconds bound) {
    const Clock::time_point deadline = Clock::now() + bound;
    if (startServer(deadline)) {
        startWindowManager(deadline);
    }
}

PrivateXDisplay::~PrivateXDisplay() {
    // The window manager leaves before its server.
    end(windowManager_);
    end(server_);
}

bool PrivateXDisplay::startServer(Clock::time_point deadline) {
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        error_ = "no pipe for Xvfb's display number";
        return false;
    }
    // Xvfb chooses a free display itself and names it once it takes clients.
    const std::string write = std::to_string(pipe[1]);
    const char* const arguments[] = {"Xvfb",         "-displayfd", write.c_str(), "-screen",  "0",
                                     "1600x1000x24", "-nolisten",  "tcp",         "-noreset", nullptr};
    server_ = spawn(arguments, pipe[1]);
    close(pipe[1]);
    std::string number;
    while (number.find('\n') == std::string::npos) {
        pollfd ready{pipe[0], POLLIN, 0};
        const int polled = poll(&ready, 1, millisecondsUntil(deadline));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        char chunk[32];
        const ssize_t got = polled > 0 ? read(pipe[0], chunk, sizeof chunk) : 0;
        if (got <= 0) {
            error_ = polled == 0 ? "Xvfb named no display in time" : "Xvfb ended before it named its display";
            close(pipe[0]);
            end(server_);
            return false;
        }
        number.append(chunk, static_cast<size_t>(got));
    }
    close(pipe[0]);
    name_ = ':' + number.substr(0, number.find('\n'));
    return true;
}

bool PrivateXDisplay::startWindowManager(Clock::time_point deadline) {
    setenv("DISPLAY", name_.c_str(), 1);
    const char* const arguments[] = {"openbox", "--sm-disable", nullptr};
    windowManager_ = spawn(arguments);
    // Until the window manager answers, it is asked again after a short sleep.
    while (!windowManagerAnswers()) {
        if (Clock::now() >= deadline) {
            error_ = "openbox did not take the screen of " + name_ + " in time";
            end(windowManager_);
            end(server_);
            name_.clear();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The window manager names itself on the root window
// (_NET_SUPPORTING_WM_CHECK) at the beginning of its start, well before it
// manages windows: a window mapped in between is never managed, stays
// unmapped, and no request activates it. So the desktop is ready only once
// the window manager answers a request from its event loop: asked for
// another number of desktops than it set up, it names that number on the
// root window. A request sent before its event loop runs may be lost, so it
// is sent again with every look until the answer is there.
bool PrivateXDisplay::windowManagerAnswers() {
    const std::string display = "DISPLAY=" + name_ + ' ';
    const std::string answer = outputOf(display + "xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null");
    const std::string named = "_NET_NUMBER_OF_DESKTOPS(CARDINAL) = ";
    if (!answer.starts_with(named)) {
        return false;
    }
    const int desktops = std::atoi(answer.c_str() + named.size());
    if (desktopsAsked_ == 0) {
        desktopsAsked_ = desktops == 1 ? 2 : 1;
    } else if (desktops == desktopsAsked_) {
        return true;
    }
    outputOf(display + "xdotool set_num_desktops " + std::to_string(desktopsAsked_) + " 2>/dev/null");
    return false;
}

} // namespace tessarin::testing
