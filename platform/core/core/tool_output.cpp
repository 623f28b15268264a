#include "core/tool_output.h"

#include "core/file_size_signal.h"
#include "core/system_error_text.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

// What runTool learns of the outputs that lost bytes.
struct CutOutputs {
    bool standardOutput = false;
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
        failedBefore();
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

int closeChecked(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// Writes into what stands at `path` (a device, a pipe): there is no file to
// put in its place.
int writeInPlace(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = writeAll(fd, bytes);
    const int closed = closeChecked(fd);
    return error != 0 ? error : closed;
}

// A new file of its own beside `target`, with the mode a new file gets there
// (the umask decides); -1 with errno set when none can be made.
int createBeside(const std::filesystem::path& target, std::filesystem::path& name) {
    const auto seed = std::chrono::steady_clock::now().time_since_epoch().count();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = target;
        name.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                              std::to_string((seed + attempt) % 1000000));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

int writeFileWhole(const std::filesystem::path& path, std::string_view bytes) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return S_ISDIR(existing.st_mode) ? EISDIR : writeInPlace(path, bytes);
    // The rename would replace a file that its owner made read-only.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    std::error_code failed;
    const std::filesystem::path target = exists ? std::filesystem::canonical(path, failed) : path;
    if (failed)
        return failed.value();
    std::filesystem::path temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return errno;
    int error = exists && ::fchmod(fd, existing.st_mode & 07777) != 0 ? errno : 0;
    if (error == 0)
        error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    const int closed = closeChecked(fd);
    if (error == 0)
        error = closed;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

std::string cutFileMessage(const std::string& file, int error) {
    return cutMessage("Die Datei \"" + file + "\"", error);
}

void reportCutFile(const std::string& file, int error) {
    std::fprintf(stderr, "%s\n", cutFileMessage(file, error).c_str());
    std::fflush(stderr);
    cutOutputs().file = true;
}

void markStandardOutputCut() {
    cutOutputs().standardOutput = true;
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
