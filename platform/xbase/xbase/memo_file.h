#pragma once
// The memo file beside a table: DBT (512-byte blocks, text ended by 0x1A
// 0x1A) or FPT (a block size in the header, each memo with its type and
// length). New texts always go to the next free block at the end, under the
// file's lock, so that programs sharing the file never overwrite each other.
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tessarin::xbase {

class TESSARIN_XBASE_EXPORT MemoFile {
public:
    enum class Format { Dbt, Fpt };

    static std::unique_ptr<MemoFile> open(const std::filesystem::path& path, Format format, bool readOnly,
                                          bool exclusive, Status& status);
    // Writes an empty memo file (replacing one of that name).
    static Status create(const std::filesystem::path& path, Format format);

    ~MemoFile();
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;

    Format format() const { return format_; }
    const std::filesystem::path& path() const { return path_; }
    std::uint32_t blockSize() const { return blockSize_; }

    // The longest DBT text followed in search of its end mark.
    static constexpr std::uint64_t maxTextLength = 16u << 20;

    // The text (Windows-1252 bytes) starting at the block; a block outside
    // the file, a length that runs past its end or a DBT text without its end
    // mark gives "" and a failure naming the file.
    std::string read(std::uint32_t block, Status& status) const;
    // Stores a text and answers its first block; "" stores nothing (block 0).
    Status write(std::string_view bytes, std::uint32_t& block);
    Status flush();

    // Parses one memo out of a whole file's bytes; the reader behind read()
    // and the fuzz target.
    static std::string parse(std::string_view file, Format format, std::uint32_t blockSize,
                             std::uint32_t block, Status& status);

private:
    MemoFile() = default;
    std::filesystem::path path_;
    Format format_ = Format::Dbt;
    std::uint32_t blockSize_ = 512;
    int fd_ = -1;
    bool readOnly_ = false;
    bool exclusive_ = false;
};

} // namespace tessarin::xbase
