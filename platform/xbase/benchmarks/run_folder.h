#pragma once
// The folder a benchmark program keeps its files in: made in the temporary
// folder under a name of this run's own, and removed with everything in it
// when the program ends, so that a run leaves nothing behind.
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tessarin::xbase {

class RunFolder {
public:
    explicit RunFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tessarin::xbase
