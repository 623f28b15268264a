#include "xbase/memo_file.h"

#include "core/open_file_table.h"
#include "xbase/file_io.h"
#include "xbase/lock_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

namespace tessarin::xbase {
namespace {

constexpr std::uint32_t dbtBlock = 512;
constexpr std::uint32_t fptDefaultBlock = 64;
constexpr std::uint32_t fptHeaderSize = 512;

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void putBe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

void putLe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

std::unique_ptr<MemoFile> MemoFile::open(const std::filesystem::path& path, Format format, bool readOnly,
                                         bool exclusive, Status& status) {
    std::string error;
    int fd = OpenFileTable::open(
        path, readOnly ? OpenFileTable::Access::ReadOnly : OpenFileTable::Access::ReadWrite,
        exclusive ? OpenFileTable::Share::Exclusive : OpenFileTable::Share::Shared, error);
    if (fd < 0) {
        status = Status::failure("Die Memodatei " + path.string() + " kann nicht geöffnet werden: " + error);
        return nullptr;
    }
    std::unique_ptr<MemoFile> memo(new MemoFile());
    memo->path_ = path;
    memo->format_ = format;
    memo->fd_ = fd;
    memo->readOnly_ = readOnly;
    memo->exclusive_ = exclusive;
    if (format == Format::Fpt) {
        unsigned char header[8] = {};
        if (!readAt(fd, header, sizeof header, 0)) {
            status =
                Status::failure("Die Memodatei " + path.string() + " ist beschädigt: der Dateikopf fehlt");
            return nullptr;
        }
        std::uint32_t size = (std::uint32_t(header[6]) << 8) | header[7];
        memo->blockSize_ = size == 0 ? fptDefaultBlock : size;
    } else {
        memo->blockSize_ = dbtBlock;
    }
    status = Status::success();
    return memo;
}

Status MemoFile::create(const std::filesystem::path& path, Format format) {
    std::string header(format == Format::Fpt ? fptHeaderSize : dbtBlock, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    if (format == Format::Fpt) {
        putBe32(h, fptHeaderSize / fptDefaultBlock);
        h[6] = 0;
        h[7] = static_cast<unsigned char>(fptDefaultBlock);
    } else {
        putLe32(h, 1);
        h[16] = 0x03;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.close();
    if (!out)
        return Status::failure("Die Memodatei " + path.string() + " kann nicht angelegt werden");
    return Status::success();
}

MemoFile::~MemoFile() {
    if (fd_ >= 0) {
        LockTable::unlockAll(fd_, this);
        OpenFileTable::close(fd_);
    }
}

namespace {

// Reads bytes of the memo file at an offset; false when they cannot be read.
using ByteReader = std::function<bool(void* into, std::size_t length, std::uint64_t offset)>;

// One memo text under the file's own rules: an FPT or dBASE IV block carries
// its length, which must lie within the file; a plain DBT text runs over its
// blocks to the end mark, which must come within maxTextLength and before the
// end of the file, without a zero byte on the way. Anything else is damage,
// reported and never read on.
std::string readMemoText(const ByteReader& readBytes, std::uint64_t size, MemoFile::Format format,
                         std::uint32_t blockSize, std::uint32_t block, Status& status) {
    status = Status::success();
    if (block == 0)
        return {};
    const std::uint64_t start = std::uint64_t(block) * blockSize;
    if (blockSize == 0 || start >= size) {
        status = Status::failure("Memoverweis hinter dem Dateiende");
        return {};
    }
    auto readText = [&](std::uint64_t length, std::uint64_t at) {
        std::string text(static_cast<std::size_t>(length), '\0');
        if (length > 0 && !readBytes(text.data(), text.size(), at)) {
            status = Status::failure("Memotext nicht lesbar");
            return std::string();
        }
        return text;
    };
    unsigned char head[8] = {};
    const bool whole = start + 8 <= size && readBytes(head, 8, start);
    if (format == MemoFile::Format::Fpt) {
        if (!whole) {
            status = Status::failure("Memoblock unvollständig");
            return {};
        }
        const std::uint32_t length = be32(head + 4);
        if (length > size - start - 8) {
            status = Status::failure("Memolänge reicht über das Dateiende");
            return {};
        }
        return readText(length, start + 8);
    }
    if (whole && head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
        // dBASE IV block: its length (with the 8-byte head) follows the mark.
        const std::uint32_t length = le32(head + 4);
        if (length < 8 || length - 8 > size - start - 8) {
            status = Status::failure("Memolänge reicht über das Dateiende");
            return {};
        }
        return readText(length - 8, start + 8);
    }
    std::string text;
    char chunk[dbtBlock];
    for (std::uint64_t at = start; at < size; at += dbtBlock) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(dbtBlock, size - at));
        if (!readBytes(chunk, n, at)) {
            status = Status::failure("Memotext nicht lesbar");
            return {};
        }
        const void* stop = std::memchr(chunk, 0x1A, n);
        const std::size_t textBytes =
            stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - chunk) : n;
        if (std::memchr(chunk, '\0', textBytes)) {
            // No text holds zeros: these are blocks that were never written
            // (a file cut short and written on past its end).
            status = Status::failure("Memotext läuft in Nullbytes");
            return {};
        }
        if (stop) {
            text.append(chunk, textBytes);
            return text;
        }
        if (text.size() + n > MemoFile::maxTextLength) {
            status = Status::failure("Memotext ohne Endemarke innerhalb von " +
                                     std::to_string(MemoFile::maxTextLength >> 20) + " MB");
            return {};
        }
        text.append(chunk, n);
    }
    status = Status::failure("Memotext ohne Endemarke bis zum Dateiende");
    return {};
}

} // namespace

std::string MemoFile::parse(std::string_view file, Format format, std::uint32_t blockSize,
                            std::uint32_t block, Status& status) {
    const ByteReader fromBytes = [file](void* into, std::size_t length, std::uint64_t offset) {
        if (offset > file.size() || length > file.size() - offset)
            return false;
        std::memcpy(into, file.data() + offset, length);
        return true;
    };
    return readMemoText(fromBytes, file.size(), format, blockSize, block, status);
}

std::string MemoFile::read(std::uint32_t block, Status& status) const {
    const ByteReader fromFile = [this](void* into, std::size_t length, std::uint64_t offset) {
        return readAt(fd_, into, length, offset);
    };
    std::string text = readMemoText(fromFile, sizeOfFile(fd_), format_, blockSize_, block, status);
    if (!status)
        status = Status::failure("Die Memodatei " + path_.string() + " ist beschädigt (Block " +
                                 std::to_string(block) + "): " + status.message());
    return text;
}

namespace {

// The first block a text may take: the one after the header.
std::uint32_t firstDataBlock(MemoFile::Format format, std::uint32_t blockSize) {
    return format == MemoFile::Format::Fpt ? (fptHeaderSize + blockSize - 1) / blockSize : 1;
}

} // namespace

Status MemoFile::refusal() const {
    return Status::failure(
        "Die Memodatei " + path_.string() +
        " wurde von einem anderen Programm gekürzt oder ersetzt und wird nicht beschrieben.");
}

void MemoFile::putNext(std::uint32_t next, unsigned char* bytes) const {
    if (format_ == Format::Fpt)
        putBe32(bytes, next);
    else
        putLe32(bytes, next);
}

Status MemoFile::stillWhole(std::uint32_t& next, std::uint64_t& size) const {
    // A text written into a file that has no name any more (deleted, or
    // another put in its place) is lost at close; one written past the end
    // of a file cut short leaves the texts between as zeros that read as
    // text. Both are refused.
    struct stat st {};
    unsigned char header[8] = {};
    if (::fstat(fd_, &st) != 0 || st.st_nlink == 0 || !readAt(fd_, header, sizeof header, 0))
        return refusal();
    size = static_cast<std::uint64_t>(st.st_size);
    next = format_ == Format::Fpt ? be32(header) : le32(header);
    if (format_ == Format::Fpt) {
        const std::uint32_t named = (std::uint32_t(header[6]) << 8) | header[7];
        if ((named == 0 ? fptDefaultBlock : named) != blockSize_)
            return refusal();
    }
    const bool headerWhole = size >= fptHeaderSize; // both headers take 512 bytes
    const bool blocksWhole = next <= firstDataBlock(format_, blockSize_) ||
                             size > std::uint64_t(next - 1) * blockSize_; // into the last block used
    return headerWhole && blocksWhole ? Status::success() : refusal();
}

Status MemoFile::write(const std::vector<std::string_view>& texts, std::vector<std::uint32_t>& blocks) {
    blocks.assign(texts.size(), 0);
    lastWrite_.reset();
    if (std::all_of(texts.begin(), texts.end(), [](std::string_view t) { return t.empty(); }))
        return Status::success();
    if (readOnly_)
        return Status::failure("Die Memodatei " + path_.string() + " ist schreibgeschützt geöffnet");
    if (!LockTable::lock(fd_, this, 0, 1, LockTable::Kind::Exclusive))
        return Status::failure("Die Memodatei " + path_.string() + " ist gesperrt");
    struct Unlock {
        MemoFile* self;
        ~Unlock() { LockTable::unlock(self->fd_, self, 0, 1); }
    } unlock{this};

    std::uint32_t named = 0;
    std::uint64_t size = 0;
    if (Status whole = stillWhole(named, size); !whole)
        return whole;
    // Never trust a header that points into data already in the file.
    const std::uint64_t used = (size + blockSize_ - 1) / blockSize_;
    const std::uint64_t next = std::max<std::uint64_t>({named, used, firstDataBlock(format_, blockSize_)});

    std::string data;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view bytes = texts[i];
        if (bytes.empty())
            continue;
        const std::uint64_t block = next + data.size() / blockSize_;
        if (format_ == Format::Fpt) {
            unsigned char head[8];
            putBe32(head, 1);
            putBe32(head + 4, static_cast<std::uint32_t>(bytes.size()));
            data.append(reinterpret_cast<const char*>(head), sizeof head);
            data.append(bytes);
        } else {
            // A DBT text cannot hold 0x1A, which would end it for every
            // reader, nor a zero byte, which reads as blocks never written.
            data.append(
                bytes.substr(0, std::min(bytes.size(), bytes.find_first_of(std::string_view("\x1A\0", 2)))));
            data += "\x1A\x1A";
        }
        data.resize((data.size() + blockSize_ - 1) / blockSize_ * blockSize_, '\0');
        if (block + data.size() / blockSize_ > 0xFFFFFFFFull)
            return Status::failure("Die Memodatei " + path_.string() + " ist voll");
        blocks[i] = static_cast<std::uint32_t>(block);
    }
    const auto newNext = static_cast<std::uint32_t>(next + data.size() / blockSize_);
    unsigned char nextBytes[4];
    putNext(newNext, nextBytes);
    if (!writeAt(fd_, data.data(), data.size(), next * blockSize_) || !writeAt(fd_, nextBytes, 4, 0)) {
        // What reached the file lies past its old end, where nothing points:
        // cut off again, the file is as it was.
        (void)::ftruncate(fd_, off_t(size));
        blocks.assign(texts.size(), 0);
        return Status::failure("Die Memodatei " + path_.string() + " kann nicht geschrieben werden");
    }
    lastWrite_ = Written{named, newNext, size};
    return Status::success();
}

void MemoFile::takeBackLastWrite() {
    const std::optional<Written> written = std::exchange(lastWrite_, std::nullopt);
    if (!written || !LockTable::lock(fd_, this, 0, 1, LockTable::Kind::Exclusive))
        return;
    // Only while its texts are still the last in the file.
    std::uint32_t next = 0;
    std::uint64_t size = 0;
    unsigned char nextBytes[4];
    putNext(written->nextBefore, nextBytes);
    if (stillWhole(next, size) && next == written->nextAfter && writeAt(fd_, nextBytes, 4, 0))
        (void)::ftruncate(fd_, off_t(written->sizeBefore));
    LockTable::unlock(fd_, this, 0, 1);
}

Status MemoFile::flush() {
    if (fd_ >= 0 && !readOnly_ && ::fdatasync(fd_) != 0)
        return Status::failure("Die Memodatei " + path_.string() +
                               " kann nicht auf die Platte geschrieben werden");
    return Status::success();
}

} // namespace tessarin::xbase
