// Entry points of the CDX driver: compound index files with named tags.
#include "xbase/index_drivers.h"

namespace tessarin::xbase {

std::unique_ptr<IndexFile> openCdxFile(const std::filesystem::path& path, Status& status) {
    status = Status::failure("Die Indexdatei " + path.string() + " kann noch nicht gelesen werden.");
    return nullptr;
}

std::unique_ptr<IndexFile> createCdxFile(const std::filesystem::path& path, Status& status) {
    status = Status::failure("Die Indexdatei " + path.string() + " kann noch nicht angelegt werden.");
    return nullptr;
}

} // namespace tessarin::xbase
