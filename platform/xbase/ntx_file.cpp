// Opening and creating single-order NTX index files.
#include "xbase/index_drivers.h"

namespace tessarin::xbase {

// Always fails with a status naming the path; no file is opened.
std::unique_ptr<IndexFile> openNtxFile(const std::filesystem::path& path, Status& status) {
    status = Status::failure("NTX-Datei " + path.string() + " kann noch nicht gelesen werden.");
    return nullptr;
}

// Always fails; the definition and the entries are not used and nothing is created.
std::unique_ptr<IndexFile> createNtxFile(const std::filesystem::path& path, const OrderDefinition&,
                                         std::vector<KeyEntry>, Status& status) {
    status = Status::failure("NTX-Datei " + path.string() + " kann noch nicht angelegt werden.");
    return nullptr;
}

} // namespace tessarin::xbase
