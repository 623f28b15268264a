#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Standard library only, so the engine's tests
// use it without Qt.
#include <filesystem>
#include <string>

namespace tessarin::testing {

class TempFolder {
public:
    TempFolder();
    // A fresh folder under `parent`.
    explicit TempFolder(const std::filesystem::path& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace tessarin::testing
