#pragma once
// Entry points of the two index drivers. The table opens the index files it is
// given by extension (".ntx" single order, ".cdx" compound) through these, and
// creates new ones through them; everything after that goes through IndexFile.
#include "xbase/index_order.h"
#include "xbase/tessarin_xbase_export.h"

#include <filesystem>
#include <memory>

namespace tessarin {
class FileRights;
} // namespace tessarin

namespace tessarin::xbase {

// An existing file. A file that cannot be read (damaged, another format, a key
// expression that does not parse) answers nullptr and a failure that says so;
// the caller then treats the index as missing and rebuilds it. Given a pool,
// the file keeps its bytes there from the first read on (see
// IndexFile::shareBlocks), so that what the open read serves the first seek.
TESSARIN_XBASE_EXPORT std::unique_ptr<IndexFile>
openNtxFile(const std::filesystem::path& path, Status& status, std::shared_ptr<BlockPool> pool = nullptr);
TESSARIN_XBASE_EXPORT std::unique_ptr<IndexFile>
openCdxFile(const std::filesystem::path& path, Status& status, std::shared_ptr<BlockPool> pool = nullptr);

// A new NTX file holding one order built from the entries (any order), written
// over an existing file of that name. Keys longer than the format allows fail
// with a clear message.
TESSARIN_XBASE_EXPORT std::unique_ptr<IndexFile> createNtxFile(const std::filesystem::path& path,
                                                               const OrderDefinition& definition,
                                                               std::vector<KeyEntry> entries, Status& status);
// An NTX file to build its order into (IndexFile::buildOrder, or the table's
// sorted keys): the file of that name as it is, or a new one that holds the
// order's header marked for its build (with newFileRights where given), so
// that a process ended before the build leaves an order a rebuild makes. A
// build that finds too little room leaves an old file as it was; one that
// fails after it began to write leaves the marked header alone.
TESSARIN_XBASE_EXPORT std::unique_ptr<IndexFile> ntxFileToBuild(const std::filesystem::path& path,
                                                                const OrderDefinition& definition,
                                                                Status& status,
                                                                const FileRights* newFileRights = nullptr);
// A new, empty CDX file; tags are added with IndexFile::buildOrder.
TESSARIN_XBASE_EXPORT std::unique_ptr<IndexFile> createCdxFile(const std::filesystem::path& path,
                                                               Status& status);
// A new CDX file where there is none of that name, holding the tag of this
// definition marked for its build (with newFileRights where given), opened
// as openCdxFile opens: a process ended before the build leaves a tag a
// rebuild makes.
TESSARIN_XBASE_EXPORT std::unique_ptr<IndexFile>
cdxFileToBuild(const std::filesystem::path& path, const OrderDefinition& definition, Status& status,
               std::shared_ptr<BlockPool> pool = nullptr, const FileRights* newFileRights = nullptr);

} // namespace tessarin::xbase
