/*
 * Creates a randomly named folder under a parent, the system temporary folder by default, and
 * deletes it with all its contents on destruction.
 */
#include "support/temp_folder.h"

#include <random>

namespace tessarin::testing {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& parent) {
    std::random_device rd;
    path_ = parent / ("tessarin-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace tessarin::testing
