// Entry points of the CDX driver: compound index files with named tags.
#include "xbase/cdx_index_file.h"
#include "xbase/index_drivers.h"

namespace tessarin::xbase {

// Opens an existing CDX file; a pool, if given, is passed on so the file's blocks are shared.
std::unique_ptr<IndexFile> openCdxFile(const std::filesystem::path& path, Status& status,
                                       std::shared_ptr<BlockPool> pool) {
    return CdxIndexFile::open(path, status, std::move(pool));
}

// Makes a new CDX file that holds only an empty tag directory.
std::unique_ptr<IndexFile> createCdxFile(const std::filesystem::path& path, Status& status) {
    return CdxIndexFile::create(path, status);
}

// Writes a file with one tag marked for its build, then opens whatever file the path holds.
std::unique_ptr<IndexFile> cdxFileToBuild(const std::filesystem::path& path,
                                          const OrderDefinition& definition, Status& status,
                                          std::shared_ptr<BlockPool> pool, const FileRights* newFileRights) {
    return CdxIndexFile::createToBuild(path, definition, status, std::move(pool), newFileRights);
}

} // namespace tessarin::xbase
