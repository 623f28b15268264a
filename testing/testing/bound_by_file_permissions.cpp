#include "testing/bound_by_file_permissions.h"

#include "testing/googletest_environment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessarin::testing {
namespace {

// What lets a process past the permissions of files and folders.
constexpr int passingCapabilities[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
// Set in the child's environment: a child that still passes file
// permissions fails instead of starting another.
constexpr char childMark[] = "TESSARIN_TEST_BOUND_BY_FILE_PERMISSIONS";
// The child's exit status when it could not give the capabilities up.
constexpr int cannotGiveUp = 126;

struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};

    bool read() { return ::syscall(SYS_capget, &header, data) == 0; }
    bool write() { return ::syscall(SYS_capset, &header, data) == 0; }
    bool effective(int capability) const {
        return data[CAP_TO_INDEX(capability)].effective & CAP_TO_MASK(capability);
    }
    void remove(int capability) {
        auto& set = data[CAP_TO_INDEX(capability)];
        set.effective &= ~CAP_TO_MASK(capability);
        set.permitted &= ~CAP_TO_MASK(capability);
        set.inheritable &= ~CAP_TO_MASK(capability);
    }
};

bool passesFilePermissions() {
    Capabilities capabilities;
    if (!capabilities.read())
        return false;
    for (const int capability : passingCapabilities) {
        if (capabilities.effective(capability))
            return true;
    }
    return false;
}

bool mayGiveUpForGood() {
    Capabilities capabilities;
    return capabilities.read() && capabilities.effective(CAP_SETPCAP);
}

// In the forked child, before it runs the program again: only calls that
// are safe between fork and exec. A process of root regains at exec what
// its bounding and inheritable sets hold, so both lose the capabilities.
[[noreturn]] void runWithoutPassingCapabilities(const char* program, char* const* arguments,
                                                char* const* environment, int output) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    Capabilities capabilities;
    if (!capabilities.read())
        ::_exit(cannotGiveUp);
    for (const int capability : passingCapabilities) {
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            ::_exit(cannotGiveUp);
        capabilities.remove(capability);
    }
    if (!capabilities.write())
        ::_exit(cannotGiveUp);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    ::execve(program, arguments, environment);
    ::_exit(127);
}

// CTest reads "[  SKIPPED ]" anywhere in a test's output as a skip, also in
// the child's output that is shown here.
std::string quoted(std::string line) {
    static const std::string skipMark = "[  SKIPPED ]";
    for (size_t at = line.find(skipMark); at != std::string::npos; at = line.find(skipMark, at))
        line.replace(at, skipMark.size(), "[  skipped ]");
    return "  | " + line;
}

struct ChildRun {
    int status = -1;
    bool passed = false;
    bool skipped = false;
    std::string skipReason;
};

// Shows the child's output here line by line as it comes, so that a child
// that hangs until the test's time limit has shown how far it came, and
// notes whether it names the test as passed or skipped, and why it skipped.
class ChildOutput {
public:
    explicit ChildOutput(const std::string& name)
        : passedLine_("[       OK ] " + name + " ("), skippedLine_("[  SKIPPED ] " + name + " (") {}

    // Takes what can be read without waiting; false once every writer has
    // closed the pipe.
    bool take(int pipe) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(pipe, buffer, sizeof buffer);
            if (got > 0) {
                pending_.append(buffer, static_cast<size_t>(got));
                showLines();
                std::cout.flush();
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                return got < 0 && errno == EAGAIN;
            }
        }
    }
    void finish() {
        if (!pending_.empty())
            show(pending_);
        pending_.clear();
    }
    bool namesThePass() const { return passed_; }
    bool namesASkip() const { return skipped_; }
    const std::string& skipReason() const { return skipReason_; }

private:
    void showLines() {
        for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
            show(pending_.substr(0, end));
    }
    void show(const std::string& line) {
        passed_ = passed_ || line.starts_with(passedLine_);
        skipped_ = skipped_ || line.starts_with(skippedLine_);
        // GoogleTest writes a skip's reason below "FILE:LINE: Skipped".
        if (line.starts_with("["))
            inSkipReason_ = false;
        else if (inSkipReason_ && !line.empty())
            skipReason_ += (skipReason_.empty() ? "" : " ") + line;
        inSkipReason_ = inSkipReason_ || line.ends_with(": Skipped");
        std::cout << quoted(line) << '\n';
    }

    std::string passedLine_;
    std::string skippedLine_;
    std::string pending_;
    bool passed_ = false;
    bool skipped_ = false;
    bool inSkipReason_ = false;
    std::string skipReason_;
};

// What execve takes: the words, then a null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs this test program for the one test `name` in a child without the
// capabilities, to its end: the test's time limit bounds the wait. The child
// runs exactly that test once, with the output read here, whatever this
// process was told about which tests to run, how often, in which order or
// where to write their results: it gets GoogleTest's settings from its
// command line alone.
ChildRun runAlone(const std::string& name) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> argumentWords{program, "--gtest_filter=" + name,
                                           "--gtest_also_run_disabled_tests", "--gtest_color=no"};
    std::vector<std::string> environmentWords;
    for (char** variable = environ; *variable; ++variable) {
        if (!steersGoogleTest(*variable))
            environmentWords.emplace_back(*variable);
    }
    environmentWords.push_back(std::string(childMark) + "=1");
    const std::vector<char*> arguments = pointersTo(argumentWords);
    const std::vector<char*> environment = pointersTo(environmentWords);

    ChildRun run;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return run;
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child == 0)
        runWithoutPassingCapabilities(program.c_str(), arguments.data(), environment.data(), pipe[1]);
    ::close(pipe[1]);
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    ChildOutput output(name);
    std::cout << "Runs in a child process bound by file permissions (without CAP_DAC_OVERRIDE and "
                 "CAP_DAC_READ_SEARCH):\n";
    // A program the child started may hold the pipe beyond the child's end:
    // the child's end ends the reading.
    int status = 0;
    bool ended = child < 0;
    while (!ended) {
        pollfd readable{pipe[0], POLLIN, 0};
        ::poll(&readable, 1, 100);
        const bool open = output.take(pipe[0]);
        ended = ::waitpid(child, &status, open ? WNOHANG : 0) == child;
    }
    output.take(pipe[0]);
    output.finish();
    std::cout.flush();
    ::close(pipe[0]);
    if (child > 0)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.passed = run.status == 0 && output.namesThePass();
    run.skipped = run.status == 0 && output.namesASkip() && !output.skipReason().empty();
    run.skipReason = output.skipReason();
    return run;
}

} // namespace

bool ranInAChildBoundByFilePermissions() {
    if (!passesFilePermissions())
        return false;
    if (std::getenv(childMark)) {
        ADD_FAILURE() << "the child process still passes file permissions";
        return true;
    }
    if (!mayGiveUpForGood()) {
        [] {
            GTEST_SKIP() << "file permissions do not bind this process, and it may not give up the "
                            "capabilities that pass them (it lacks CAP_SETPCAP)";
        }();
        return true;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const ChildRun run = runAlone(name);
    if (run.skipped) {
        [&run] {
            GTEST_SKIP() << run.skipReason;
        }();
    } else if (!run.passed) {
        ADD_FAILURE() << "In the child process bound by file permissions the test did not pass (exit status "
                      << run.status
                      << (run.status == cannotGiveUp ? ": it could not give the capabilities up" : "")
                      << "); its output is shown above";
    }
    return true;
}

} // namespace tessarin::testing
