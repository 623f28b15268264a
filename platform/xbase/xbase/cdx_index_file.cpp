/*
 * Keeps a compound index file in which a directory tree maps each upper-cased, space-padded tag
 * name to the page of that tag's header, and each tag is a CdxOrder over its own CdxTree. Reads
 * run between beginRead and endRead under a shared lock, and changes run between beginUpdate and
 * endUpdate under an exclusive one; both re-read the directory through checkChanges when the pager
 * reports changes by others. Updates nest by a depth counter, and only the outermost endUpdate
 * writes the changes, or discards all of them after noteFailure. A build reuses the pages of the
 * tree it replaces and holds unused pages per tag name until the update ends.
 */
#include "xbase/cdx_index_file.h"

#include "core/cp1252.h"
#include "xbase/cdx_key_encoding.h"
#include "xbase/new_file.h"

#include <algorithm>

namespace tessarin::xbase {

namespace {

// Width of the directory keys in files this code writes; for an opened file, directoryKey takes
// the width from the loaded directory.
constexpr int kTagNameLength = 10;

// The header of a tag of this definition, without its root.
CdxTagHeader tagHeaderFor(const OrderDefinition& definition, int keyLength) {
    CdxTagHeader header;
    header.keyLength = keyLength;
    // Every tag is written compact and compound; Unique and HasFor are added only when the
    // definition asks for them.
    header.options = CdxTagHeader::Compact | CdxTagHeader::Compound;
    if (definition.unique)
        header.options |= CdxTagHeader::Unique;
    if (!definition.forExpression.empty())
        header.options |= CdxTagHeader::HasFor;
    header.descending = definition.descending;
    header.keyExpression = definition.keyExpression;
    header.forExpression = definition.forExpression;
    return header;
}

Status openFailure(const std::filesystem::path& path, const Status& cause) {
    return Status::failure("Die Indexdatei " + path.string() +
                           " kann nicht gelesen werden: " + cause.message());
}

} // namespace

std::unique_ptr<CdxIndexFile> CdxIndexFile::open(const std::filesystem::path& path, Status& status,
                                                 std::shared_ptr<BlockPool> pool) {
    std::unique_ptr<CdxIndexFile> file(new CdxIndexFile);
    file->pathText_ = path.string();
    if (pool)
        file->shareBlocks(std::move(pool));
    status = file->pager_.open(path, false);
    if (!status)
        return nullptr;
    // A file needs at least one header and one page after it, so a file of only kSize bytes is
    // refused before anything is decoded.
    if (file->pager_.fileSize() < CdxTagHeader::kSize + kCdxPageSize) {
        status = Status::failure("Die Indexdatei " + path.string() + " ist keine CDX-Datei (zu kurz).");
        return nullptr;
    }
    // The directory and the tags' headers are read now; a tag's tree is read
    // where it is first used, which reports a damaged one, as the check does.
    status = file->beginRead();
    // endRead is paired only with a successful beginRead; a failed beginRead has already given
    // back any lock it took.
    if (status)
        file->endRead();
    if (!status) {
        status = openFailure(path, status);
        return nullptr;
    }
    return file;
}

std::unique_ptr<CdxIndexFile> CdxIndexFile::create(const std::filesystem::path& path, Status& status) {
    std::unique_ptr<CdxIndexFile> file(new CdxIndexFile);
    file->pathText_ = path.string();
    status = file->pager_.open(path, true);
    if (!status)
        return nullptr;
    status = file->pager_.lockExclusive();
    if (!status)
        return nullptr;
    std::uint32_t headerOffset = 0;
    // Two pages are allocated for the directory's header; the directory's keys are tag names of
    // kTagNameLength bytes padded with spaces.
    status = file->pager_.allocate(headerOffset, 2);
    if (status) {
        CdxTagHeader header;
        header.keyLength = kTagNameLength;
        header.options = CdxTagHeader::Compact | CdxTagHeader::Compound | CdxTagHeader::Directory;
        file->directory_ = std::make_unique<CdxTree>(file->pager_, headerOffset, header, ' ');
        status = file->directory_->buildEmpty();
    }
    if (status)
        status = file->pager_.flush();
    // Once the lock is taken, it is given back whether the build and flush succeeded or not.
    file->pager_.unlock();
    if (!status)
        return nullptr;
    return file;
}

std::unique_ptr<CdxIndexFile> CdxIndexFile::createToBuild(const std::filesystem::path& path,
                                                          const OrderDefinition& definition, Status& status,
                                                          std::shared_ptr<BlockPool> pool,
                                                          const FileRights* newFileRights) {
    // The file's header, the tag directory's one leaf after it, the tag's
    // header after that, as create() and a first tag lay them out.
    constexpr std::uint32_t kDirectoryLeaf = CdxTagHeader::kSize;
    constexpr std::uint32_t kTagHeader = kDirectoryLeaf + kCdxPageSize;
    std::string key;
    // The name is checked and turned into its directory key before any bytes are built, so an
    // invalid name returns nullptr with nothing written.
    if (!(status = tagNameKey(definition.tagName, kTagNameLength, key)))
        return nullptr;
    // The whole file is built in memory: the directory header at 0, its leaf at kSize, and the
    // tag's header at kSize + kCdxPageSize; every byte not written stays zero.
    std::string bytes(kTagHeader + CdxTagHeader::kSize, '\0');
    CdxTagHeader directory;
    directory.root = kDirectoryLeaf;
    directory.keyLength = kTagNameLength;
    directory.options = CdxTagHeader::Compact | CdxTagHeader::Compound | CdxTagHeader::Directory;
    directory.encode(bytes.data());
    CdxLeafPacker leaf(CdxKeyFormat{kTagNameLength, ' '});
    // The directory's only key carries the tag header's offset as its record number, which is
    // where reloadDirectory reads it from.
    leaf.tryAdd(key, kTagHeader);
    // The leaf is both root and leaf and has no neighbour on either side.
    leaf.write(bytes.data() + kDirectoryLeaf, CdxNode::Root | CdxNode::Leaf, kCdxNoPage, kCdxNoPage);
    CdxTagHeader tag = tagHeaderFor(definition, cdxKeyLengthFor(definition.keyType, definition.keyLength));
    tag.root = 0; // marked for its build
    tag.encode(bytes.data() + kTagHeader);
    std::error_code error;
    status = createNewFile(path, bytes, newFileRights);
    // symlink_status does not follow links, so even a dangling link at the path counts as
    // existing; if creation failed and nothing is there, the result is nullptr with the creation's
    // status.
    if (!status && !std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return nullptr; // made by another meanwhile, it is opened as it is
    return open(path, status, std::move(pool));
}

std::vector<IndexOrder*> CdxIndexFile::orders() {
    // Outside an update the directory is re-checked first under a shared lock; if that fails, the
    // orders read earlier are listed. Detached orders are left out.
    if (updateDepth_ == 0 && beginRead())
        endRead();
    std::vector<IndexOrder*> result;
    for (auto& order : orders_)
        if (order->attached())
            result.push_back(order.get());
    return result;
}

// Trailing spaces of the given name are dropped and case is ignored, so "name  " finds a tag named
// "NAME"; detached orders are never found.
CdxOrder* CdxIndexFile::findOrder(std::string_view tagName) {
    std::string_view name = tagName;
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    for (auto& order : orders_)
        if (order->attached() && equalsIgnoreCase(order->definition().tagName, name))
            return order.get();
    return nullptr;
}

Status CdxIndexFile::reloadDirectory() {
    char bytes[CdxTagHeader::kSize];
    // The directory's own header always starts at offset 0.
    Status s = pager_.readBytes(0, bytes, CdxTagHeader::kSize);
    if (!s)
        return s;
    CdxTagHeader header;
    Status decoded = header.decode(bytes, pager_.fileSize());
    // A directory header that decodes but is marked for rebuild has no root to walk, so the
    // directory is treated as damaged.
    if (decoded && header.markedForRebuild())
        decoded = Status::failure("ungültiger Verweis auf die Wurzelseite");
    if (!decoded)
        return Status::failure("Die Indexdatei " + pathText_ + " ist beschädigt (" + decoded.message() +
                               ").");
    directory_ = std::make_unique<CdxTree>(pager_, 0, header, ' ');
    std::vector<KeyEntry> tags;
    if (!(s = directory_->walk(&tags, nullptr)))
        return s;
    // Every tag is read before the list changes: a file that fails to read
    // half-way leaves the orders the table holds as they were.
    struct FoundTag {
        std::string name;
        std::uint32_t offset = 0;
        CdxTagHeader header;
    };
    std::vector<FoundTag> found;
    for (const KeyEntry& tag : tags) {
        std::string name = tag.encodedKey;
        // Trailing spaces and NUL bytes are both taken as padding of the stored name.
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
            name.pop_back();
        const std::uint32_t offset = tag.recno;
        // A tag header must start on a page boundary beyond the first page and must fit in the
        // file. For example, 2*kCdxPageSize passes, while 0 or kCdxPageSize+1 fails. The sum is
        // taken in 64 bits so that an offset near 2^32 cannot wrap.
        if (offset % kCdxPageSize != 0 || offset < kCdxPageSize ||
            std::uint64_t(offset) + CdxTagHeader::kSize > pager_.fileSize())
            return Status::failure("Die Indexdatei " + pathText_ + " ist beschädigt (Verweis auf den Tag " +
                                   name + ").");
        if (!(s = pager_.readBytes(offset, bytes, CdxTagHeader::kSize)))
            return s;
        CdxTagHeader tagHeader;
        if (Status decoded = tagHeader.decode(bytes, pager_.fileSize()); !decoded)
            return Status::failure("Die Indexdatei " + pathText_ + " ist beschädigt (Tag " + name + ": " +
                                   decoded.message() + ").");
        found.push_back(FoundTag{std::move(name), offset, tagHeader});
    }
    // Every tag has a header of its own: two names that lead to one header
    // show a damaged directory, as one of them would read the other tag's
    // keys as its own.
    std::vector<const FoundTag*> byPlace;
    for (const FoundTag& tag : found)
        byPlace.push_back(&tag);
    // Sorting by offset places duplicate offsets next to each other, so adjacent_find reports the
    // first pair in offset order.
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [](const FoundTag* a, const FoundTag* b) { return a->offset < b->offset; });
    const auto shared =
        std::adjacent_find(byPlace.begin(), byPlace.end(),
                           [](const FoundTag* a, const FoundTag* b) { return a->offset == b->offset; });
    if (shared != byPlace.end())
        return Status::failure("Die Indexdatei " + pathText_ + " ist beschädigt (die Tags " +
                               (*shared)->name + " und " + (*std::next(shared))->name +
                               " verweisen auf denselben Tagkopf).");
    // The old orders are moved aside; those still listed are taken back by name, and the rest are
    // detached at the end.
    std::vector<std::unique_ptr<CdxOrder>> previous = std::move(orders_);
    orders_.clear();
    for (const FoundTag& tag : found) {
        const std::string& name = tag.name;
        const std::uint32_t offset = tag.offset;
        const CdxTagHeader& tagHeader = tag.header;
        // The same tag keeps its object, so that pointers the table holds
        // stay valid, and keeps the key type the table's values settled.
        auto same = std::find_if(previous.begin(), previous.end(), [&](const auto& order) {
            // The name is compared exactly here, unlike findOrder, because both names come from
            // the directory after the same trimming.
            return order && order->definition().tagName == name;
        });
        if (same != previous.end()) {
            // If the key length changed, the earlier key type no longer fits, so the type is
            // guessed again from the header.
            KeyType type = (*same)->definition().keyLength == tagHeader.keyLength
                               ? (*same)->definition().keyType
                               : CdxOrder::guessKeyType(tagHeader);
            (*same)->reset(offset, tagHeader, type);
            orders_.push_back(std::move(*same));
        } else {
            orders_.push_back(std::make_unique<CdxOrder>(*this, pager_, name, offset, tagHeader,
                                                         CdxOrder::guessKeyType(tagHeader)));
        }
    }
    // Orders are numbered by the place of their header: creation order.
    std::stable_sort(orders_.begin(), orders_.end(),
                     [](const auto& a, const auto& b) { return a->headerOffset() < b->headerOffset(); });
    // Orders that are no longer in the directory are detached but kept after the attached ones, so
    // pointers to them stay valid.
    for (auto& order : previous) {
        if (order) {
            order->detach();
            orders_.push_back(std::move(order));
        }
    }
    return Status::success();
}

Status CdxIndexFile::checkChanges() {
    // The directory is reloaded only when others changed the file or none is loaded; a failed
    // reload drops it, so the next call tries again.
    if (!pager_.changedByOthers() && directory_)
        return Status::success();
    Status s = reloadDirectory();
    if (!s)
        directory_.reset();
    return s;
}

Status CdxIndexFile::beginRead() {
    // Inside an update the exclusive lock already covers reading, so nothing is locked, and
    // endRead likewise unlocks nothing.
    if (updateDepth_ > 0)
        return Status::success();
    readFailure_ = Status::success();
    pager_.trimCache();
    Status s = pager_.lockShared();
    if (!s)
        return s;
    s = checkChanges();
    if (!s)
        pager_.unlock();
    return s;
}

void CdxIndexFile::endRead() {
    if (updateDepth_ == 0)
        pager_.unlock();
}

// Inside an update the failure also marks the whole update as failed, so its outermost endUpdate
// discards every change.
void CdxIndexFile::noteFailure(const Status& status) {
    lastError_ = status;
    readFailure_ = status;
    if (updateDepth_ > 0)
        updateFailed_ = true;
}

Status CdxIndexFile::beginUpdate() {
    // Nested calls only raise the count. The outermost call takes the exclusive lock, reloads the
    // directory if needed, and starts with no failure and no spare pages.
    if (updateDepth_ > 0) {
        ++updateDepth_;
        return Status::success();
    }
    pager_.trimCache();
    Status s = pager_.lockExclusive();
    if (!s)
        return s;
    s = checkChanges();
    if (!s) {
        pager_.unlock();
        return s;
    }
    updateDepth_ = 1;
    updateFailed_ = false;
    spareTreePages_.clear();
    return s;
}

Status CdxIndexFile::endUpdate() {
    if (updateDepth_ == 0)
        return Status::success();
    if (--updateDepth_ > 0)
        return Status::success();
    // Spare pages are given back to the pager only after a successful update; after a failure they
    // are dropped along with every other change.
    if (!updateFailed_)
        while (!spareTreePages_.empty())
            releaseSpareTreePages(spareTreePages_.begin()->first);
    spareTreePages_.clear();
    Status s = Status::success();
    if (updateFailed_) {
        // A change that failed half-way is not written at all.
        pager_.discardChanges();
        s = lastError_;
    } else if (pager_.hasChanges()) {
        s = pager_.flush();
        // A failed flush also discards the unwritten changes, and its status is what the caller
        // gets.
        if (!s)
            pager_.discardChanges();
    }
    pager_.unlock();
    if (updateFailed_ || !s)
        (void)checkChanges(); // the failure above is what the caller hears; this only re-reads
    updateFailed_ = false;
    return s;
}

// Each page kept for this tag goes back to the pager and the entry is removed; an unknown name
// does nothing.
void CdxIndexFile::releaseSpareTreePages(const std::string& tagName) {
    auto it = spareTreePages_.find(tagName);
    if (it == spareTreePages_.end())
        return;
    for (std::uint32_t page : it->second)
        pager_.release(page);
    spareTreePages_.erase(it);
}

Status CdxIndexFile::reloadStale() {
    Status s = pager_.reloadStale();
    // The directory is checked only if the pager's reload succeeded; otherwise the pager's failure
    // is returned.
    return s ? checkChanges() : s;
}

Status CdxIndexFile::refresh() {
    pager_.lookNext();
    // The file is looked at again through one read section, which re-reads the directory if it
    // changed; its status is the result.
    Status s = beginRead();
    if (s)
        endRead();
    return s;
}

Status CdxIndexFile::directoryKey(std::string_view tagName, std::string& key) const {
    // The key width comes from the loaded directory, or kTagNameLength when no directory is
    // loaded.
    return tagNameKey(tagName, directory_ ? directory_->format().keyLength : kTagNameLength, key);
}

Status CdxIndexFile::tagNameKey(std::string_view tagName, int length, std::string& key) {
    std::string name(tagName);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Trailing spaces are dropped, the name is upper-cased in CP1252, and then it is padded with
    // spaces; "cust " with length 10 gives "CUST" and six spaces. Empty names, names longer than
    // length, and names holding a NUL are refused.
    name = upperCp1252(name);
    if (name.empty() || int(name.size()) > length || name.find('\0') != std::string::npos)
        return Status::failure("Der Tagname \"" + std::string(tagName) + "\" ist ungültig (1 bis " +
                               std::to_string(length) + " Zeichen).");
    key = name;
    key.resize(std::size_t(length), ' ');
    return Status::success();
}

Status CdxIndexFile::buildOrder(const OrderDefinition& definition, std::vector<KeyEntry> entries) {
    KeySort keys(keyOrderFor(definition), std::filesystem::path(pathText_).parent_path());
    keys.reserve(entries.size());
    const char pad = cdxPadFor(definition.keyType);
    for (KeyEntry& e : entries) {
        // Keys of another width: padded or cut to the tag's.
        e.encodedKey.resize(keys.order().keyLength, pad);
        std::memcpy(keys.addSlot(e.recno), e.encodedKey.data(), e.encodedKey.size());
    }
    // The entries are freed before the build, so the raw keys and the sort are not both held
    // during it.
    entries = {};
    return buildOrderFromKeys(definition, keys);
}

KeyOrder CdxIndexFile::keyOrderFor(const OrderDefinition& definition) const {
    // The same entry twice is kept once.
    return {std::size_t(std::max(0, cdxKeyLengthFor(definition.keyType, definition.keyLength))), false,
            definition.unique ? EqualKeys::FirstRecord : EqualKeys::OneEntry};
}

Status CdxIndexFile::buildOrderFromKeys(const OrderDefinition& definition, KeySort& keys) {
    std::string directoryEntry;
    Status s = directoryKey(definition.tagName, directoryEntry);
    if (!s)
        return s;
    const KeyType type = definition.keyType;
    const int keyLength = cdxKeyLengthFor(type, definition.keyLength);
    // The key width derived from the type and the definition must lie between 1 and
    // kCdxMaxKeyLength.
    if (keyLength < 1 || keyLength > kCdxMaxKeyLength)
        return Status::failure("Der Schlüssel des Tags " + definition.tagName + " in " + pathText_ +
                               " ist zu lang (höchstens " + std::to_string(kCdxMaxKeyLength) + " Zeichen).");
    // The key and FOR expressions together may take at most 510 bytes.
    if (definition.keyExpression.size() + definition.forExpression.size() > 510)
        return Status::failure("Die Ausdrücke des Tags " + definition.tagName + " sind zu lang.");
    // The sort must have been made with this tag's key length, as keyOrderFor makes it.
    if (keys.order().keyLength != std::size_t(keyLength))
        return Status::failure("Die Schlüssel des Tags " + definition.tagName + " in " + pathText_ +
                               " haben nicht dessen Länge.");
    const char pad = cdxPadFor(type);
    // The keys are sorted, and their runs written, before the file is touched.
    if (!(s = keys.finish())) {
        // Inside a larger update (a new tag's empty tree first) nothing of
        // it is written then.
        s = Status::failure(pathText_ + ": " + s.message());
        noteFailure(s);
        return s;
    }

    if (!(s = beginUpdate()))
        return s;
    // The directory key without its padding is the name under which orders and spare pages are
    // found.
    const std::string name = directoryEntry.substr(0, directoryEntry.find_last_not_of(' ') + 1);
    CdxOrder* existing = findOrder(name);
    std::uint32_t headerOffset = 0;
    // The new tree is written over the pages of the tag it replaces, in the
    // order they lie in the file. The pages of a damaged tag, or of one
    // another process marked for its rebuild, cannot be told apart; they
    // stay unused.
    std::vector<std::uint32_t> reuse;
    if (existing) {
        if (existing->tree().header().markedForRebuild() || !existing->tree().pages(reuse))
            reuse.clear();
        // Pages left over from an earlier build of this tag in the same update join the pages to
        // reuse.
        if (auto spare = spareTreePages_.find(name); spare != spareTreePages_.end()) {
            reuse.insert(reuse.end(), spare->second.begin(), spare->second.end());
            spareTreePages_.erase(spare);
        }
        std::sort(reuse.begin(), reuse.end());
        headerOffset = existing->headerOffset();
    } else {
        // A new tag gets two fresh pages for its header and an entry in the directory before its
        // tree is built.
        s = pager_.allocate(headerOffset, 2);
        if (s)
            s = directory_->insert(directoryEntry, headerOffset, false);
    }
    CdxTagHeader header = tagHeaderFor(definition, keyLength);
    if (s) {
        CdxTree tree(pager_, headerOffset, header, pad);
        std::vector<std::uint32_t> leftOver;
        // Pages the new tree does not need are kept under the tag's name until the update ends, so
        // another build of this tag in the same update can still use them.
        s = tree.build(keys, reuse, &leftOver);
        // The built tree's header carries the new root and is what the order is reset to.
        header = tree.header();
        if (!leftOver.empty())
            spareTreePages_[name] = std::move(leftOver);
    }
    if (s) {
        if (existing) {
            existing->reset(headerOffset, header, type);
        } else {
            orders_.push_back(std::make_unique<CdxOrder>(*this, pager_, name, headerOffset, header, type));
        }
        // Attached orders come first, and each group is ordered by header offset, so a new tag's
        // later header keeps creation order.
        std::stable_sort(orders_.begin(), orders_.end(), [](const auto& a, const auto& b) {
            return a->attached() > b->attached() ||
                   (a->attached() == b->attached() && a->headerOffset() < b->headerOffset());
        });
    } else {
        noteFailure(s);
    }
    Status end = endUpdate();
    // A build failure takes precedence over endUpdate's status; on success, endUpdate's flush
    // status is returned.
    return s ? end : s;
}

Status CdxIndexFile::deleteOrder(std::string_view tagName) {
    std::string directoryEntry;
    Status s = directoryKey(tagName, directoryEntry);
    if (!s)
        return s;
    if (!(s = beginUpdate()))
        return s;
    CdxOrder* order = findOrder(tagName);
    if (!order) {
        (void)endUpdate(); // nothing was changed: only the lock is given back
        return Status::failure("Die Indexdatei " + pathText_ + " hat keinen Tag " + std::string(tagName) +
                               ".");
    }
    std::vector<std::uint32_t> pages;
    // If the tree's pages cannot be listed, they stay allocated and only the header and directory
    // entry are removed.
    if (order->tree().pages(pages))
        for (std::uint32_t page : pages)
            pager_.release(page);
    releaseSpareTreePages(order->definition().tagName);
    bool removed = false;
    // The entry must match both the name and the header offset; if no entry is removed, the
    // directory and the orders disagree, and that is reported as damage.
    s = directory_->remove(directoryEntry, order->headerOffset(), removed);
    if (s && removed) {
        // The two header pages are released only once the directory entry is gone.
        pager_.release(order->headerOffset());
        pager_.release(order->headerOffset() + kCdxPageSize);
        // The order is detached rather than destroyed, so pointers to it stay valid.
        order->detach();
    } else if (s) {
        s = Status::failure("Die Indexdatei " + pathText_ + " ist beschädigt (Tagverzeichnis).");
    }
    if (!s)
        noteFailure(s);
    Status end = endUpdate();
    return s ? end : s;
}

Status CdxIndexFile::markForRebuild() {
    Status s = beginUpdate();
    if (!s)
        return s;
    // Each tag's header names no root; the trees stay as this file holds
    // them, so that each build takes its tag's own pages again.
    for (auto& order : orders_)
        if (order->attached() && !(s = order->tree().markRebuilding()))
            break;
    if (!s)
        noteFailure(s);
    Status end = endUpdate();
    return s ? end : s;
}

} // namespace tessarin::xbase
