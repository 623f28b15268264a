#pragma once
// The memo file beside a table: DBT (512-byte blocks, text ended by 0x1A
// 0x1A) or FPT (a block size in the header, each memo with its type and
// length). New texts always go to the next free block at the end, under the
// file's lock, so that programs sharing the file never overwrite each other.
// Before it writes, the file gets the look a table's file gets: it must
// still have a name, have this memo file's header, and hold the blocks its
// header counts; a file another program cut short or replaced is refused
// with nothing written.
#include "xbase/status.h"
#include "xbase/tessarin_xbase_export.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Stores the texts of one record together, one after another at the
    // end, and answers each one's first block ("" stores nothing: block 0).
    // A write that fails leaves the file as it was.
    Status write(const std::vector<std::string_view>& texts, std::vector<std::uint32_t>& blocks);
    // Takes the last write back (its record could not be written), where no
    // other write came after it: the file is then as before it.
    void takeBackLastWrite();
    Status flush();

    // Parses one memo out of a whole file's bytes; the reader behind read()
    // and the fuzz target.
    static std::string parse(std::string_view file, Format format, std::uint32_t blockSize,
                             std::uint32_t block, Status& status);

private:
    MemoFile() = default;
    // Under the file's lock: the file as this process opened it, with its
    // header and every block the header counts; next is the header's next
    // free block and size the file's size, from the same look.
    Status stillWhole(std::uint32_t& next, std::uint64_t& size) const;
    Status refusal() const;
    void putNext(std::uint32_t next, unsigned char* bytes) const;

    struct Written {
        std::uint32_t nextBefore; // as the header said
        std::uint32_t nextAfter;
        std::uint64_t sizeBefore;
    };
    std::optional<Written> lastWrite_;
    std::filesystem::path path_;
    Format format_ = Format::Dbt;
    std::uint32_t blockSize_ = 512;
    int fd_ = -1;
    bool readOnly_ = false;
    bool exclusive_ = false;
};

} // namespace tessarin::xbase
