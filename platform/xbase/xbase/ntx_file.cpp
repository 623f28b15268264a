#include "xbase/ntx_file.h"

#include "core/cp1252.h"
#include "xbase/file_io.h"
#include "xbase/index_drivers.h"
#include "xbase/new_file.h"
#include "xbase/ntx_bulk_builder.h"
#include "xbase/order_damage.h"

#include <array>
#include <cerrno>

namespace tessarin::xbase {

NtxFile::NtxFile(std::shared_ptr<NtxFileHandle> handle, std::string path)
    : path_(path), handle_(handle), store_(std::move(handle), std::move(path)),
      order_(store_, OrderDefinition{}) {}

std::unique_ptr<NtxFile> NtxFile::open(const std::filesystem::path& path, Status& status,
                                       std::shared_ptr<BlockPool> pool) {
    auto handle = NtxFileHandle::open(path, false, status);
    if (!handle)
        return nullptr;
    std::unique_ptr<NtxFile> file(new NtxFile(std::move(handle), path.string()));
    if (pool)
        file->shareBlocks(std::move(pool));
    // The header and the root only: a file of millions of keys opens at once.
    // Damage deeper in the tree is met where a walk or a seek reaches it
    // (navigationDamage), and by the order's check.
    if (status = file->beginRead(); !status)
        return nullptr;
    file->endRead();
    file->order_.setDefinition(file->definitionFromHeader());
    return file;
}

std::unique_ptr<NtxFile> NtxFile::create(const std::filesystem::path& path, const OrderDefinition& definition,
                                         std::vector<KeyEntry> entries, Status& status) {
    auto file = toBuild(path, definition, status);
    if (file && !(status = file->buildOrder(definition, std::move(entries))))
        return nullptr;
    return file;
}

std::unique_ptr<NtxFile> NtxFile::toBuild(const std::filesystem::path& path,
                                          const OrderDefinition& definition, Status& status,
                                          const FileRights* newFileRights) {
    if (status = checkDefinition(definition, path.string()); !status)
        return nullptr;
    // A new file holds from the first the header marked for its build: a
    // process ended before the build leaves an order that a rebuild makes.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        NtxHeader marked = headerFor(path, definition);
        marked.markedForRebuild = true;
        const auto bytes = marked.serialize();
        status = createNewFile(path, std::string(bytes.begin(), bytes.end()), newFileRights);
        if (!status && std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            status = Status::success(); // made by another meanwhile: opened as it is
        if (!status)
            return nullptr;
    }
    auto handle = NtxFileHandle::open(path, true, status);
    if (!handle)
        return nullptr;
    std::unique_ptr<NtxFile> file(new NtxFile(std::move(handle), path.string()));
    file->order_.setDefinition(file->storedDefinition(definition));
    return file;
}

OrderDefinition NtxFile::storedDefinition(const OrderDefinition& definition) const {
    OrderDefinition stored = definition;
    stored.tagName = upperCp1252(std::filesystem::path(path_).stem().string());
    return stored;
}

Status NtxFile::checkDefinition(const OrderDefinition& d, const std::string& path) {
    if (d.keyLength > kNtxMaxKeySize)
        return Status::failure("Der Schlüssel \"" + d.keyExpression + "\" für " + path + " ist " +
                               std::to_string(d.keyLength) +
                               " Zeichen lang; eine NTX-Indexdatei erlaubt höchstens " +
                               std::to_string(kNtxMaxKeySize) + " Zeichen.");
    if (d.keyLength < 1)
        return Status::failure("Der Schlüssel \"" + d.keyExpression + "\" für " + path + " ist leer.");
    if (d.keyExpression.empty() || d.keyExpression.size() > kNtxMaxExpressionLength ||
        d.forExpression.size() > kNtxMaxExpressionLength)
        return Status::failure("Der Schlüsselausdruck oder die Bedingung für " + path +
                               " ist leer oder länger als " + std::to_string(kNtxMaxExpressionLength) +
                               " Zeichen.");
    if (d.decimals < 0 || d.decimals >= d.keyLength)
        return Status::failure("Ungültige Nachkommastellen im Schlüssel für " + path + ".");
    return Status::success();
}

OrderDefinition NtxFile::definitionFromHeader() const {
    const NtxHeader& h = store_.header();
    OrderDefinition d;
    d.tagName = upperCp1252(std::filesystem::path(path_).stem().string());
    d.keyExpression = h.keyExpression;
    d.forExpression = h.forExpression;
    // The file does not record the key's type; the table knows it from the
    // expression. Every key compares as bytes, whatever its type.
    d.keyType = KeyType::Character;
    d.keyLength = h.keySize;
    d.decimals = h.decimals;
    d.unique = h.unique;
    d.descending = h.descending;
    return d;
}

Status NtxFile::refresh() {
    store_.lookNext();
    Status s = beginRead();
    if (s)
        endRead();
    return s;
}

Status NtxFile::beginRead() {
    Status s = store_.beginRead();
    if (!s || store_.header().markedForRebuild)
        return s; // a marked file holds no tree: every move meets its mark
    const NtxPage* root = store_.page(store_.header().root);
    if (!root && store_.staleRead()) {
        if (s = store_.reloadStale(); !s) {
            store_.endRead();
            return s;
        }
        root = store_.page(store_.header().root);
    }
    if (!root) {
        store_.endRead();
        return store_.damagedStatus();
    }
    return s;
}

Status NtxFile::navigationDamage() const {
    if (store_.header().markedForRebuild)
        return orderUnbuilt(order_.definition().tagName, path_);
    return store_.damaged() ? store_.damagedStatus() : Status::success();
}

Status NtxFile::buildOrder(const OrderDefinition& definition, std::vector<KeyEntry> entries) {
    if (Status s = checkDefinition(definition, path_); !s)
        return s;
    KeySort keys(keyOrderFor(definition), std::filesystem::path(path_).parent_path());
    keys.reserve(entries.size());
    for (const KeyEntry& e : entries) {
        if (e.encodedKey.size() != keys.order().keyLength)
            return Status::failure(path_ + ": Ein Schlüssel hat " + std::to_string(e.encodedKey.size()) +
                                   " statt " + std::to_string(keys.order().keyLength) + " Zeichen.");
        if (e.recno == 0)
            return Status::failure(path_ + ": Satznummer 0 kann nicht in einen Index eingetragen werden.");
        std::memcpy(keys.addSlot(e.recno), e.encodedKey.data(), e.encodedKey.size());
    }
    entries = {};
    return buildOrderFromKeys(definition, keys);
}

KeyOrder NtxFile::keyOrderFor(const OrderDefinition& definition) const {
    return {std::size_t(std::max(0, definition.keyLength)), definition.descending,
            definition.unique ? EqualKeys::FirstRecord : EqualKeys::All};
}

NtxHeader NtxFile::headerFor(const std::filesystem::path& path, const OrderDefinition& definition) {
    NtxHeader header = NtxHeader::forKey(definition.keyLength, definition.decimals);
    header.keyExpression = definition.keyExpression;
    header.forExpression = definition.forExpression;
    header.unique = definition.unique;
    header.descending = definition.descending;
    header.tagName = upperCp1252(path.stem().string()).substr(0, 10);
    return header;
}

Status NtxFile::buildOrderFromKeys(const OrderDefinition& definition, KeySort& keys) {
    if (Status s = checkDefinition(definition, path_); !s)
        return s;
    NtxHeader header = headerFor(path_, definition);
    // The keys are sorted, and their runs written, before the old file is
    // touched: what fails up to here leaves it as it was.
    std::uint64_t count = 0;
    Status sorted = keys.finish();
    if (sorted)
        sorted = keys.count(count);
    if (!sorted)
        return Status::failure(path_ + ": " + sorted.message());
    if (NtxBulkBuilder(header).fileSize(count) > 0xFFFFFC00u)
        return Status::failure("Die Indexdatei " + path_ + " würde größer als 4 GB.");

    if (Status s = handle_->acquireExclusive(); !s)
        return Status::failure(path_ + ": " + s.message());
    // Another process that has the old file open notices the rebuild through
    // the version counter, which goes on from the old file's.
    unsigned char raw[2] = {0, 0};
    if (handle_->size() >= kNtxPageSize && handle_->readAt(0, raw, 2) &&
        ((ntxGet16(raw) & ~1u) == 6 || ntxGet16(raw) == 0) && handle_->readAt(2, raw, 2))
        header.version = std::uint16_t(ntxGet16(raw) + 1);
    Status built = writeAnew(header, keys, count);
    Status loaded = built ? store_.load() : Status::failure("");
    handle_->releaseExclusive();
    if (!built)
        return built;
    if (!loaded)
        return loaded;
    order_.setDefinition(storedDefinition(definition));
    return Status::success();
}

Status NtxFile::writeAnew(const NtxHeader& header, KeySort& keys, std::uint64_t count) {
    // The new file is written over the old one where it lies, so the room
    // for all of it is made sure of before the old one is touched: a disk
    // too full for it leaves the old index as it was.
    const std::uint64_t size = NtxBulkBuilder(header).fileSize(count);
    if (const int error = reserveRoom(handle_->fd(), 0, size); error != 0)
        return Status::failure("Die Indexdatei " + path_ +
                               " kann nicht aufgebaut werden: " + systemErrorText(error) + ".");
    // The header marked for the rebuild goes first and the new one is
    // written last: a build cut short in between leaves a file that no
    // reader takes for an index, never a tree of old and new pages, and that
    // keeps what the rebuild needs. A build that fails leaves only that.
    const auto write = [&](std::uint64_t offset, const unsigned char* bytes, std::size_t length) {
        return handle_->writeAt(offset, bytes, length) ? Status::success()
                                                       : Status::failure(systemErrorText(errno));
    };
    NtxHeader marked = header;
    marked.markedForRebuild = true;
    Status built = write(0, marked.serialize().data(), kNtxPageSize);
    if (built && handle_->size() > size && !handle_->truncate(size))
        built = Status::failure(systemErrorText(errno));
    if (built)
        built = NtxBulkBuilder(header).build(keys, count, write);
    if (built)
        return built;
    (void)handle_->truncate(kNtxPageSize);
    return Status::failure("Die Indexdatei " + path_ + " kann nicht geschrieben werden: " + built.message() +
                           (built.message().ends_with('.') ? "" : "."));
}

Status NtxFile::markForRebuild() {
    // The header a build writes first: no reader takes the file for an index
    // until a build has written its header again, and the rebuild finds the
    // order's definition in it.
    if (Status s = handle_->acquireExclusive(); !s)
        return Status::failure(path_ + ": " + s.message());
    NtxHeader marked = headerFor(path_, order_.definition());
    marked.version = std::uint16_t(store_.header().version + 1);
    marked.markedForRebuild = true;
    const bool written = handle_->writeAt(0, marked.serialize().data(), kNtxPageSize);
    const int error = errno;
    handle_->releaseExclusive();
    if (written)
        return Status::success();
    return Status::failure("Die Indexdatei " + path_ +
                           " kann nicht geschrieben werden: " + systemErrorText(error) + ".");
}

Status NtxFile::deleteOrder(std::string_view) {
    return Status::failure("Eine NTX-Indexdatei hat genau eine Ordnung; sie kann nicht entfernt werden.");
}

std::unique_ptr<IndexFile> openNtxFile(const std::filesystem::path& path, Status& status,
                                       std::shared_ptr<BlockPool> pool) {
    return NtxFile::open(path, status, std::move(pool));
}

std::unique_ptr<IndexFile> createNtxFile(const std::filesystem::path& path, const OrderDefinition& definition,
                                         std::vector<KeyEntry> entries, Status& status) {
    return NtxFile::create(path, definition, std::move(entries), status);
}

std::unique_ptr<IndexFile> ntxFileToBuild(const std::filesystem::path& path,
                                          const OrderDefinition& definition, Status& status,
                                          const FileRights* newFileRights) {
    return NtxFile::toBuild(path, definition, status, newFileRights);
}

} // namespace tessarin::xbase
