#include "core/unnamed_file.h"

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace tessarin {

bool nameUnnamedFile(int fd, const std::filesystem::path& name) {
    // Through /proc, which needs no right beyond the folder's; AT_EMPTY_PATH
    // where /proc is not mounted (it needs CAP_DAC_READ_SEARCH).
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
           ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

} // namespace tessarin
