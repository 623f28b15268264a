#pragma once
// A single-order NTX index file: the IndexFile that the table attaches for a
// ".ntx" name. It opens and checks existing files, builds new ones in one go
// and hands out its one order for navigation and maintenance.
#include "xbase/index_order.h"
#include "xbase/key_sort.h"
#include "xbase/ntx_file_handle.h"
#include "xbase/ntx_order.h"
#include "xbase/ntx_page_store.h"
#include "xbase/tessarin_xbase_export.h"

#include <filesystem>
#include <memory>

namespace tessarin {
class FileRights;
} // namespace tessarin

namespace tessarin::xbase {

class TESSARIN_XBASE_EXPORT NtxFile : public IndexFile, public SortedKeyBuilder {
public:
    static std::unique_ptr<NtxFile> open(const std::filesystem::path& path, Status& status,
                                         std::shared_ptr<BlockPool> pool = nullptr);
    static std::unique_ptr<NtxFile> create(const std::filesystem::path& path,
                                           const OrderDefinition& definition, std::vector<KeyEntry> entries,
                                           Status& status);
    // The file of that name as it is, or a new empty one, with an order of
    // this definition to build (nothing is read or written until then).
    // A new file is given newFileRights where they are given.
    static std::unique_ptr<NtxFile> toBuild(const std::filesystem::path& path,
                                            const OrderDefinition& definition, Status& status,
                                            const FileRights* newFileRights = nullptr);

    const std::string& path() const override { return path_; }
    std::vector<IndexOrder*> orders() override { return {&order_}; }
    NtxOrder& order() { return order_; }

    Status beginUpdate() override { return store_.beginUpdate(); }
    Status endUpdate() override { return store_.endUpdate(); }
    Status refresh() override;
    Status beginRead() override;
    void endRead() override { store_.endRead(); }
    std::uint64_t generation() const override { return store_.generation(); }
    void setExclusive(bool exclusive) override { store_.setExclusive(exclusive); }
    void shareBlocks(std::shared_ptr<BlockPool> pool) override { store_.shareBlocks(std::move(pool)); }
    void setFastRead(bool on) override { store_.setFastRead(on); }
    Status navigationDamage() const override;

    Status buildOrder(const OrderDefinition& definition, std::vector<KeyEntry> entries) override;
    KeyOrder keyOrderFor(const OrderDefinition& definition) const override;
    Status buildOrderFromKeys(const OrderDefinition& definition, KeySort& keys) override;
    Status deleteOrder(std::string_view tagName) override;
    Status markForRebuild() override;

    // Whether an order of this definition fits the format: key size, texts.
    static Status checkDefinition(const OrderDefinition& definition, const std::string& path);

private:
    NtxFile(std::shared_ptr<NtxFileHandle> handle, std::string path);
    OrderDefinition definitionFromHeader() const;
    // The header a file of that name gets for an order of this definition.
    static NtxHeader headerFor(const std::filesystem::path& path, const OrderDefinition& definition);
    // The definition as the file keeps it: named after the file.
    OrderDefinition storedDefinition(const OrderDefinition& definition) const;
    // Writes the file anew with the sorted keys, under the exclusive lock.
    Status writeAnew(const NtxHeader& header, KeySort& keys, std::uint64_t count);

    std::string path_;
    std::shared_ptr<NtxFileHandle> handle_;
    NtxPageStore store_;
    NtxOrder order_;
};

} // namespace tessarin::xbase
