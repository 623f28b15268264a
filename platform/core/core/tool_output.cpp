#include "core/tool_output.h"

#include "core/file_size_signal.h"
#include "core/system_error_text.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace tessarin {
namespace {

// What runTool learns of the outputs that lost bytes.
struct CutOutputs {
    bool standardOutput = false;
    int standardOutputError = 0;
    bool file = false;
};

CutOutputs& cutOutputs() {
    static CutOutputs outputs;
    return outputs;
}

std::string cutMessage(const std::string& output, int error) {
    std::string message = output + " konnte nicht vollständig geschrieben werden";
    return error == 0 ? message + "." : message + ": " + systemErrorText(error) + ".";
}

// An errno that a refused write of an output leaves. A stream that found its
// write refused earlier keeps only its state; errno then still holds the
// cause unless a later call changed it, which this keeps from being told as
// the cause.
bool isWriteRefusal(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
}

// Where standard output leads, when it is a file of a name.
std::string standardOutputTarget() {
    char target[4096];
    const ssize_t length = ::readlink("/proc/self/fd/1", target, sizeof target - 1);
    if (length <= 0 || target[0] != '/')
        return {};
    return std::string(target, std::size_t(length));
}

// Flushes what the process wrote to standard output, through C++ streams
// and C's, and closes a duplicate of it: a file system that writes later
// (NFS) reports there what it could not write, and standard output stays
// open for whatever the process writes on its way out. False, after saying
// so, when a byte was lost.
bool standardOutputWrittenWhole() {
    const int earlier = errno;
    bool lost = false;
    int error = 0;
    const auto failed = [&](int cause) {
        lost = true;
        if (error == 0)
            error = cause;
    };
    // A stream that was refused before keeps only its state.
    const auto failedBefore = [&] {
        failed(isWriteRefusal(earlier) ? earlier : 0);
    };
    if (cutOutputs().standardOutput)
        failed(cutOutputs().standardOutputError);
    if (std::cout.bad())
        failedBefore();
    else if (!std::cout.flush())
        failed(errno);
    if (std::ferror(stdout))
        failedBefore();
    else if (std::fflush(stdout) != 0)
        failed(errno);
    const int copy = ::dup(STDOUT_FILENO);
    if (copy >= 0 && ::close(copy) != 0 && errno != EINTR)
        failed(errno);
    if (!lost)
        return true;
    const std::string target = standardOutputTarget();
    const std::string output =
        target.empty() ? "Die Standardausgabe" : "Die Standardausgabe (" + target + ")";
    std::fprintf(stderr, "%s\n", cutMessage(output, error).c_str());
    std::fflush(stderr);
    return false;
}

} // namespace

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

std::string cutFileMessage(const std::string& file, int error) {
    return cutMessage("Die Datei \"" + file + "\"", error);
}

void reportCutFile(const std::string& file, int error) {
    std::fprintf(stderr, "%s\n", cutFileMessage(file, error).c_str());
    std::fflush(stderr);
    cutOutputs().file = true;
}

void markStandardOutputCut(int error) {
    if (cutOutputs().standardOutput)
        return;
    cutOutputs().standardOutput = true;
    cutOutputs().standardOutputError = error;
}

int runTool(int argc, char** argv, ToolBody body) {
    ignoreFileSizeSignal();
    const int code = body(argc, argv);
    const bool standardOutputWhole = standardOutputWrittenWhole();
    if (standardOutputWhole && !cutOutputs().file)
        return code;
    return code != 0 ? code : 1;
}

} // namespace tessarin
