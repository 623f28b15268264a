/*
 * Finds files whose path components differ only in case from the names on disk. findExistingPath
 * walks the path one component at a time. findEntry matches one name inside one folder, first by
 * exact spelling and then under the fixed upper-case map. resolvePath falls back to the parent
 * folder, so a file that does not exist yet still lands in the right folder.
 */
#include "core/case_insensitive_path.h"

#include "core/cp1252.h"

#include <system_error>

namespace fs = std::filesystem;

namespace tessarin {
namespace {

std::optional<fs::path> findEntry(const fs::path& folder, const fs::path& name) {
    std::error_code ec;
    const fs::path exact = folder / name;
    // The exact spelling is tried first, which also spares listing the folder.
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = upperUtf8(name.string());
    std::optional<fs::path> found;
    // An empty folder means the current directory. If opening or stepping the listing fails, the
    // loop ends and returns what was found up to then.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path candidate = it->path().filename();
        // Several spellings of one name may exist; take the first in byte order
        // so the choice does not depend on the order the folder lists them.
        if (upperUtf8(candidate.string()) == wanted && (!found || candidate < found->filename()))
            found = folder / candidate;
    }
    return found;
}

} // namespace

std::optional<fs::path> findExistingPath(const fs::path& path) {
    std::error_code ec;
    if (path.empty())
        return std::nullopt;
    if (fs::exists(path, ec))
        return path;
    // An absolute path starts from its root exactly as given; a relative path starts empty.
    fs::path current = path.has_root_path() ? path.root_path() : fs::path();
    for (const fs::path& part : path.relative_path()) {
        // "." and ".." are joined unchanged, without searching for them.
        if (part == "." || part == "..") {
            current /= part;
            continue;
        }
        auto next = findEntry(current, part);
        // One missing component makes the whole path not found.
        if (!next)
            return std::nullopt;
        current = *next;
    }
    return current;
}

fs::path resolvePath(const fs::path& path) {
    if (auto existing = findExistingPath(path))
        return *existing;
    if (!path.has_parent_path())
        return path;
    auto folder = findExistingPath(path.parent_path());
    return folder ? *folder / path.filename() : path;
}

} // namespace tessarin
