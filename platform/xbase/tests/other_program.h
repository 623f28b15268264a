#pragma once
// What tests of a writer need from the world around it: a process of the
// test's own (another program, or the writer itself under a file-size
// limit) and a file's bytes as another program reads them, past the engine.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace tessarin::xbase {

// Runs `work` in a child process, whose exit status is what it answers.
inline pid_t startProcess(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    return pid;
}

// The file's bytes; "" when it is not there.
inline std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder by name, with its bytes, as another program reads
// them: two of them are equal when no file was written, made or removed.
inline std::map<std::string, std::string> filesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> bytes;
    for (const auto& file : std::filesystem::directory_iterator(folder))
        bytes[file.path().filename().string()] = bytesOf(file.path());
    return bytes;
}

// In a process of the test's own: no file may grow past `bytes`, and a write
// that would fails, as on a full disk, instead of ending the process.
inline bool limitFileSizes(std::uint64_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace tessarin::xbase
