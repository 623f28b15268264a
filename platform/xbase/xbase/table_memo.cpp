// Memo fields: the memo file beside the table, reading a memo text and
// storing a new one with its record.
#include "core/case_insensitive_path.h"
#include "core/cp1252.h"
#include "xbase/field_codec.h"
#include "xbase/table_impl.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

Status TableImpl::openMemo() {
    MemoFile::Format format;
    if (header.fptMemo())
        format = MemoFile::Format::Fpt;
    else if (header.version == 0x83 || header.version == 0x8B)
        format = MemoFile::Format::Dbt;
    else
        format = cdx ? MemoFile::Format::Fpt : MemoFile::Format::Dbt;
    std::filesystem::path memoPath = path;
    memoPath.replace_extension(format == MemoFile::Format::Fpt ? ".fpt" : ".dbt");
    auto found = findExistingPath(memoPath);
    if (!found)
        return Status::failure("Die Memodatei " + memoPath.string() + " fehlt");
    Status st = Status::success();
    memo = MemoFile::open(*found, format, readOnly, !shared, st);
    return st;
}

std::string TableImpl::memoText(const DbfField& f, Status& status) const {
    status = Status::success();
    const int index0 = static_cast<int>(&f - header.fields.data());
    for (const auto& [field, text] : pendingMemos)
        if (field == index0)
            return text;
    if (!memo)
        return {};
    const std::uint32_t block = decodeMemoBlock(std::string_view(record).substr(f.offset, f.info.length));
    return memo->read(block, status);
}

std::string Table::memoBytes(int index0) const {
    Status ignored = Status::success();
    return impl_->memoText(impl_->header.fields[index0], ignored);
}

Status Table::readMemo(int index0, std::string& bytes) const {
    Status status = Status::success();
    bytes = impl_->memoText(impl_->header.fields[index0], status);
    return status;
}

Status TableImpl::putMemo(const DbfField& f, const Value& value) {
    if (!memo)
        return fail("Die Memodatei fehlt");
    if (!value.isText() && !value.isNil())
        return fail("Falscher Datentyp für das Feld " + f.info.name);
    if (Status storable = checkStorableText(f.info, value.text()); !storable)
        return fail(storable.message());
    std::string bytes = toCp1252(value.text());
    Status stored = Status::success();
    if (bytes == memoText(f, stored) && stored)
        return Status::success(); // unchanged: no new blocks for the same text
    // Kept until the record is written: the memo file is written only
    // after the checks the record's write makes, with it or not at all.
    const int index0 = static_cast<int>(&f - header.fields.data());
    auto pending = std::find_if(pendingMemos.begin(), pendingMemos.end(),
                                [index0](const auto& memoOf) { return memoOf.first == index0; });
    if (pending == pendingMemos.end())
        pendingMemos.emplace_back(index0, std::move(bytes));
    else
        pending->second = std::move(bytes);
    dirty = true;
    return Status::success();
}

Status TableImpl::storeMemos() {
    if (pendingMemos.empty())
        return Status::success();
    std::vector<std::string_view> texts;
    for (const auto& [field, text] : pendingMemos)
        texts.push_back(text);
    std::vector<std::uint32_t> blocks;
    if (Status st = memo->write(texts, blocks); !st)
        return st;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const DbfField& f = header.fields[std::size_t(pendingMemos[i].first)];
        const std::uint32_t block = blocks[i];
        char* out = record.data() + f.offset;
        if (f.info.length == 4) {
            for (int b = 0; b < 4; ++b)
                out[b] = static_cast<char>((block >> (8 * b)) & 0xFF);
        } else {
            const std::string text = block ? std::to_string(block) : std::string();
            std::memset(out, ' ', f.info.length);
            if (text.size() <= static_cast<std::size_t>(f.info.length))
                std::memcpy(out + f.info.length - text.size(), text.data(), text.size());
        }
    }
    // The texts stay pending until the record is written: a record that
    // cannot be written takes them back from the memo file and keeps them
    // for its next write.
    return Status::success();
}

} // namespace tessarin::xbase
