#pragma once
// One tag of a CDX file as an index order: key encoding, maintenance and
// navigation through the tag's tree. Descending tags keep their keys in
// ascending order on disk and are walked backwards.
#include "xbase/cdx_tree.h"
#include "xbase/index_order.h"
#include "xbase/tessarin_xbase_export.h"

#include <memory>

namespace tessarin::xbase {

class CdxIndexFile;

class TESSARIN_XBASE_EXPORT CdxOrder : public IndexOrder {
public:
    CdxOrder(CdxIndexFile& file, CdxPager& pager, std::string tagName, std::uint32_t headerOffset,
             const CdxTagHeader& header, KeyType keyType);

    // After the file was changed (here or by another process): the tag's
    // header as it is now.
    void reset(std::uint32_t headerOffset, const CdxTagHeader& header, KeyType keyType);
    CdxTree& tree() { return *tree_; }
    std::uint32_t headerOffset() const { return tree_->headerOffset(); }
    bool attached() const { return attached_; }
    void detach() { attached_ = false; }

    // The type of a tag read from a file, which does not record it: the key
    // expression and length tell numbers from text; the first key value the
    // table encodes settles it.
    static KeyType guessKeyType(const CdxTagHeader& header);

    const OrderDefinition& definition() const override { return definition_; }
    std::string encodeKey(const KeyValue& key) const override;
    std::string encodeSeekKey(const KeyValue& key) const override;
    Status insertKey(std::string_view encodedKey, std::uint32_t recno) override;
    Status removeKey(std::string_view encodedKey, std::uint32_t recno) override;
    std::uint32_t first() override;
    std::uint32_t last() override;
    std::uint32_t next() override;
    std::uint32_t previous() override;
    SeekResult seek(std::string_view encodedSeekKey) override;
    bool locate(std::string_view encodedKey, std::uint32_t recno) override;
    std::string_view currentKey() const override { return cursor_.key; }
    std::vector<KeyEntry> entries() override;

    // Every entry, or the failure that a damaged tag gives.
    Status readEntries(std::vector<KeyEntry>& entries);

private:
    // Marked for its rebuild: no tree to read or keep in step.
    bool unbuilt() const { return tree_->header().markedForRebuild(); }
    // Runs `read` on the tag's tree, or answers that the tag is marked for
    // its rebuild and has no tree to read: checked before every try, as a
    // file read again may have been marked meanwhile by another process.
    template <typename Read> Status onTree(Read&& read);
    void learnType(const KeyValue& key) const;
    std::string normalized(std::string_view key) const;
    std::uint32_t position(const Status& status);
    template <typename Move> std::uint32_t navigate(Move move);

    CdxIndexFile& file_;
    CdxPager& pager_;
    mutable OrderDefinition definition_;
    std::unique_ptr<CdxTree> tree_;
    CdxTree::Cursor cursor_;
    std::string savedKey_; // the cursor's key before the move under way
    bool attached_ = true;
};

} // namespace tessarin::xbase
