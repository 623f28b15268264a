#pragma once
// A CDX compound index file: the tag directory and the tags, each an
// IndexOrder. Changes are made under the file's exclusive lock and written
// together at the end of an update, with the change counter moved on, so
// that other processes and other opens notice them.
#include "xbase/cdx_order.h"
#include "xbase/cdx_pager.h"
#include "xbase/index_order.h"
#include "xbase/key_sort.h"
#include "xbase/tessarin_xbase_export.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace tessarin {
class FileRights;
} // namespace tessarin

namespace tessarin::xbase {

class TESSARIN_XBASE_EXPORT CdxIndexFile : public IndexFile, public SortedKeyBuilder {
public:
    static std::unique_ptr<CdxIndexFile> open(const std::filesystem::path& path, Status& status,
                                              std::shared_ptr<BlockPool> pool = nullptr);
    static std::unique_ptr<CdxIndexFile> create(const std::filesystem::path& path, Status& status);
    // A new file, where there is none of that name, that holds from the
    // first the tag of this definition marked for its build (see
    // IndexFile::markForRebuild), with newFileRights where given: a process
    // ended before the build leaves a tag that a rebuild makes. Opened
    // with the pool, as open() opens.
    static std::unique_ptr<CdxIndexFile> createToBuild(const std::filesystem::path& path,
                                                       const OrderDefinition& definition, Status& status,
                                                       std::shared_ptr<BlockPool> pool,
                                                       const FileRights* newFileRights);

    const std::string& path() const override { return pathText_; }
    std::vector<IndexOrder*> orders() override;
    Status beginUpdate() override;
    Status endUpdate() override;
    Status refresh() override;
    Status beginRead() override;
    void endRead() override;
    std::uint64_t generation() const override { return pager_.generation(); }
    void setExclusive(bool exclusive) override { pager_.setExclusive(exclusive); }
    void shareBlocks(std::shared_ptr<BlockPool> pool) override { pager_.shareBlocks(std::move(pool)); }
    void setFastRead(bool on) override { pager_.setFastRead(on); }
    Status navigationDamage() const override { return readFailure_; }
    Status buildOrder(const OrderDefinition& definition, std::vector<KeyEntry> entries) override;
    KeyOrder keyOrderFor(const OrderDefinition& definition) const override;
    Status buildOrderFromKeys(const OrderDefinition& definition, KeySort& keys) override;
    Status deleteOrder(std::string_view tagName) override;
    Status markForRebuild() override;

    CdxOrder* findOrder(std::string_view tagName);
    // The last failure met while navigating (navigation answers only record
    // numbers); success when there was none.
    const Status& lastError() const { return lastError_; }

    // Used by the orders around their changes.
    void noteFailure(const Status& status);
    // Inside a read, after a fast read found the file changed by another
    // writer: the file as it is now (directory and tags read again).
    Status reloadStale();

private:
    CdxIndexFile() = default;
    Status reloadDirectory();
    Status checkChanges();
    Status directoryKey(std::string_view tagName, std::string& key) const;
    static Status tagNameKey(std::string_view tagName, int length, std::string& key);

    CdxPager pager_;
    std::string pathText_;
    std::unique_ptr<CdxTree> directory_;
    std::vector<std::unique_ptr<CdxOrder>> orders_;
    // Pages of a tag's old tree that the tree built for it in this update
    // left unused: a later build of the same tag in the update (a tag is
    // made empty first, then filled) takes them back, in their order, so
    // that the tag lies in the pages a fresh build gives it; the rest go to
    // the free list at the end of the update.
    std::map<std::string, std::vector<std::uint32_t>> spareTreePages_;
    void releaseSpareTreePages(const std::string& tagName);
    int updateDepth_ = 0;
    bool updateFailed_ = false;
    Status lastError_ = Status::success();
    Status readFailure_ = Status::success(); // the same, since the outermost read began
};

} // namespace tessarin::xbase
