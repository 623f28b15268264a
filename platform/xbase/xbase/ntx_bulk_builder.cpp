/*
 * Writes an NTX tree in one pass from sorted keys: heightFor finds the least height whose full
 * tree holds them all, split shares a subtree's keys among as few children as possible, and
 * buildSubtree recurses depth-first, putting every child before its parent, so pages come out in
 * file order. Pages gather in pending_ and reach the Writer in batches; the header goes last.
 * fileSize runs the same shape reckoning on a copy and writes nothing.
 */
#include "xbase/ntx_bulk_builder.h"

#include "xbase/file_io.h"
#include "xbase/ntx_page.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessarin::xbase {

namespace {

// Pages gathered for one write.
constexpr std::size_t kPagesPerWrite = kBuildIoBytes / kNtxPageSize;

} // namespace

NtxBulkBuilder::NtxBulkBuilder(NtxHeader header) : header_(std::move(header)) {}

int NtxBulkBuilder::heightFor(std::uint64_t count) {
    // The least height whose full tree holds every key.
    capacity_.assign(1, 0);
    const std::uint64_t fanOut = header_.maxItems + 1u;
    // capacity_[h] = (capacity_[h-1] + 1) * fanOut - 1; with maxItems 2 it runs 0, 2, 8, 26. The
    // size check makes the height at least 1, so zero keys still give one empty leaf.
    while (capacity_.back() < count || capacity_.size() < 2)
        capacity_.push_back((capacity_.back() + 1) * fanOut - 1);
    return int(capacity_.size()) - 1;
}

NtxBulkBuilder::Split NtxBulkBuilder::split(std::size_t entries, int height) const {
    // As few children as the height allows, the keys spread evenly over
    // them, one key between each two.
    const std::uint64_t below = capacity_[std::size_t(height) - 1];
    // The ceiling of (entries + 1) / (below + 1): children full of keys plus separators must reach
    // entries. With below 2, 8 entries give 3 children taking 2 each.
    const std::size_t children = std::max<std::size_t>(std::size_t((entries + 1 + below) / (below + 1)), 2);
    return {children, entries - (children - 1)};
}

std::uint64_t NtxBulkBuilder::pagesOf(std::size_t entries, int height) const {
    if (height == 1)
        return 1;
    const Split s = split(entries, height);
    // Children that take the same number of keys have the same shape.
    const std::size_t larger = s.spread % s.children;
    std::uint64_t pages = 1;
    if (larger > 0)
        pages += larger * pagesOf(s.take(0), height - 1);
    if (s.children > larger)
        pages += (s.children - larger) * pagesOf(s.take(s.children - 1), height - 1);
    return pages;
}

std::uint64_t NtxBulkBuilder::fileSize(std::uint64_t count) const {
    NtxBulkBuilder shape(header_);
    const int height = shape.heightFor(count);
    // One more page for the header.
    return kNtxPageSize * (1 + shape.pagesOf(std::size_t(count), height));
}

Status NtxBulkBuilder::build(KeySort& keys, std::uint64_t count, const Writer& write) {
    if (keys.order().keyLength != header_.keySize)
        return Status::failure("Ein Schlüssel hat " + std::to_string(keys.order().keyLength) + " statt " +
                               std::to_string(header_.keySize) + " Zeichen.");
    const int height = heightFor(count);
    keys_ = &keys;
    write_ = &write;
    pending_.reserve(kPagesPerWrite * kNtxPageSize);
    pending_.clear();
    // The first page goes right after the header page at offset 0.
    pendingOffset_ = kNtxPageSize;
    // The root is put last, and its offset lands in header_.root.
    Status s = buildSubtree(std::size_t(count), height, header_.root);
    if (s)
        s = flushPages();
    if (s && !keys.status())
        s = keys.status();
    // A fresh build has no free pages.
    header_.freePage = 0;
    const auto head = header_.serialize();
    if (s)
        s = write(0, head.data(), head.size());
    keys_ = nullptr;
    write_ = nullptr;
    return s;
}

bool NtxBulkBuilder::nextEntry(std::string_view& key, std::uint32_t& recno) {
    // Record number 0 ends the walk like the end of the keys; missing() tells them apart.
    return keys_->next(key, recno) && recno != 0;
}

Status NtxBulkBuilder::putPage(const unsigned char* raw, std::uint32_t& offset) {
    // Offset of this page: bytes already handed on plus its place in pending_.
    offset = std::uint32_t(pendingOffset_ + pending_.size());
    const std::size_t at = pending_.size();
    pending_.resize(at + kNtxPageSize);
    std::memcpy(pending_.data() + at, raw, kNtxPageSize);
    return pending_.size() == kPagesPerWrite * kNtxPageSize ? flushPages() : Status::success();
}

Status NtxBulkBuilder::flushPages() {
    if (pending_.empty())
        return Status::success();
    if (Status s = (*write_)(pendingOffset_, pending_.data(), pending_.size()); !s)
        return s;
    // Keeps later page offsets counting on from what was written.
    pendingOffset_ += pending_.size();
    pending_.clear();
    return Status::success();
}

Status NtxBulkBuilder::buildSubtree(std::size_t entries, int height, std::uint32_t& offset) {
    std::array<unsigned char, kNtxPageSize> raw{};
    std::string_view key;
    std::uint32_t recno = 0;
    auto missing = [&] {
        return keys_->status() ? Status::failure("Satznummer 0 oder zu wenige Schlüssel für den Index.")
                               : keys_->status();
    };
    if (height == 1) {
        NtxPage::writeLayout(header_, raw.data(), entries);
        for (std::size_t i = 0; i < entries; ++i) {
            if (!nextEntry(key, recno))
                return missing();
            NtxPage::writeItem(header_, raw.data(), i, 0, recno, key);
        }
        return putPage(raw.data(), offset);
    }
    // A separator is taken from the keys right after the child to its left
    // is written, so it goes into this page at once.
    const Split s = split(entries, height);
    NtxPage::writeLayout(header_, raw.data(), s.children - 1);
    std::uint32_t child = 0;
    for (std::size_t j = 0; j < s.children; ++j) {
        if (Status st = buildSubtree(s.take(j), height - 1, child); !st)
            return st;
        if (j + 1 == s.children)
            break;
        if (!nextEntry(key, recno))
            return missing();
        NtxPage::writeItem(header_, raw.data(), j, child, recno, key);
    }
    // The last item carries only the rightmost child, with no key and record 0.
    NtxPage::writeItem(header_, raw.data(), s.children - 1, child, 0, {});
    return putPage(raw.data(), offset);
}

} // namespace tessarin::xbase
