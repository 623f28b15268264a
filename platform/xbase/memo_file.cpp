/*
 * Reads and appends memo texts in a block-addressed file of two formats, Fpt and Dbt, where block
 * number times block size gives the byte offset and block 0 means no memo. open takes the block
 * size from bytes 6–7 of an Fpt header (big-endian) or fixes it at 512 for Dbt, and create writes
 * a fresh header. Fpt blocks begin with an 8-byte head whose second word is the big-endian text
 * length. Dbt blocks are either headed by a mark and a little-endian length or hold plain text
 * ended by 0x1A. write appends at the next free block named by the first header word, under an
 * exclusive lock on byte 0, and never reuses blocks.
 */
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

namespace tessarin::xbase {
namespace {

// The Dbt block size; create also uses it as the size of a Dbt header, and read as the chunk size
// when scanning for 0x1A.
constexpr std::uint32_t dbtBlock = 512;
constexpr std::uint32_t fptDefaultBlock = 64;
constexpr std::uint32_t fptHeaderSize = 512;

// Fpt header words and block heads are big-endian; the Dbt header word and the length in a marked
// Dbt head are little-endian.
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
        // A stored block size of 0 falls back to 64.
        std::uint32_t size = (std::uint32_t(header[6]) << 8) | header[7];
        memo->blockSize_ = size == 0 ? fptDefaultBlock : size;
    } else {
        memo->blockSize_ = dbtBlock;
    }
    status = Status::success();
    return memo;
}

Status MemoFile::create(const std::filesystem::path& path, Format format) {
    // An Fpt header is 512 bytes and names next free block 512 / 64 = 8, so the first text starts
    // right after it; a Dbt header is one 512-byte block and names next free block 1.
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
    // trunc empties any existing file. The stream state is checked after close, so a failure while
    // flushing the buffer is also reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.close();
    if (!out)
        return Status::failure("Die Memodatei " + path.string() + " kann nicht angelegt werden");
    return Status::success();
}

MemoFile::~MemoFile() {
    if (fd_ >= 0) {
        // Locks are released while the descriptor is still open, because unlockAll finds the
        // file's identity through it.
        LockTable::unlockAll(fd_, this);
        OpenFileTable::close(fd_);
    }
}

// Works on a whole file image held in memory, with the same block rules as read, but every bound
// is checked against the view's length. Example: block 3 with block size 64 starts at byte 192.
std::string MemoFile::parse(std::string_view file, Format format, std::uint32_t blockSize,
                            std::uint32_t block, Status& status) {
    status = Status::success();
    if (block == 0)
        return {};
    const std::uint64_t start = std::uint64_t(block) * blockSize;
    if (blockSize == 0 || start >= file.size()) {
        status = Status::failure("Memoverweis hinter dem Dateiende");
        return {};
    }
    std::string_view rest = file.substr(static_cast<std::size_t>(start));
    if (format == Format::Fpt) {
        if (rest.size() < 8) {
            status = Status::failure("Memoblock unvollständig");
            return {};
        }
        const std::uint32_t length = be32(reinterpret_cast<const unsigned char*>(rest.data()) + 4);
        // Written as length > size − 8 rather than 8 + length > size, so a huge stored length
        // cannot wrap; rest.size() ≥ 8 was checked just above, so the subtraction cannot
        // underflow.
        if (length > rest.size() - 8) {
            status = Status::failure("Memolänge reicht über das Dateiende");
            return {};
        }
        return std::string(rest.substr(8, length));
    }
    if (rest.size() >= 8 && rest.substr(0, 4) == std::string_view("\xFF\xFF\x08\x00", 4)) {
        // dBASE IV block: its length (with the 8-byte head) follows the mark.
        const std::uint32_t length = le32(reinterpret_cast<const unsigned char*>(rest.data()) + 4);
        // length < 8 is tested first so that length − 8 cannot wrap around.
        if (length < 8 || length - 8 > rest.size() - 8) {
            status = Status::failure("Memolänge reicht über das Dateiende");
            return {};
        }
        return std::string(rest.substr(8, length - 8));
    }
    // DBT: the text ends at the first 0x1A (or at the end of the file).
    const std::size_t end = rest.find('\x1A');
    return std::string(rest.substr(0, end == std::string_view::npos ? rest.size() : end));
}

std::string MemoFile::read(std::uint32_t block, Status& status) const {
    status = Status::success();
    if (block == 0)
        return {};
    // The size is read on each call because another process may have appended blocks since open.
    const std::uint64_t size = sizeOfFile(fd_);
    const std::uint64_t start = std::uint64_t(block) * blockSize_;
    if (start >= size) {
        status = Status::failure("Memoverweis hinter dem Ende der Memodatei " + path_.string());
        return {};
    }
    if (format_ == Format::Fpt) {
        unsigned char head[8];
        if (start + 8 > size || !readAt(fd_, head, 8, start)) {
            status = Status::failure("Memoblock unvollständig in " + path_.string());
            return {};
        }
        const std::uint32_t length = be32(head + 4);
        // size − start − 8 cannot underflow: start + 8 ≤ size was checked just before.
        if (length > size - start - 8) {
            status = Status::failure("Memolänge reicht über das Ende der Memodatei " + path_.string());
            return {};
        }
        std::string text(length, '\0');
        if (length > 0 && !readAt(fd_, text.data(), length, start + 8)) {
            status = Status::failure("Die Memodatei " + path_.string() + " kann nicht gelesen werden");
            return {};
        }
        return text;
    }
    unsigned char head[8] = {};
    // A head that is short, unreadable or without the mark falls through to the plain scan for
    // 0x1A below.
    if (start + 8 <= size && readAt(fd_, head, 8, start) && head[0] == 0xFF && head[1] == 0xFF &&
        head[2] == 0x08 && head[3] == 0x00) {
        const std::uint32_t length = le32(head + 4);
        if (length < 8 || length - 8 > size - start - 8) {
            status = Status::failure("Memolänge reicht über das Ende der Memodatei " + path_.string());
            return {};
        }
        std::string text(length - 8, '\0');
        if (!text.empty() && !readAt(fd_, text.data(), text.size(), start + 8))
            return {};
        return text;
    }
    // Reads 512-byte chunks until the first 0x1A or the end of the file. If a read fails, the text
    // read so far is returned.
    std::string text;
    std::uint64_t at = start;
    char chunk[dbtBlock];
    while (at < size) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(dbtBlock, size - at));
        if (!readAt(fd_, chunk, n, at))
            break;
        const void* stop = std::memchr(chunk, 0x1A, n);
        if (stop) {
            text.append(chunk, static_cast<const char*>(stop) - chunk);
            return text;
        }
        text.append(chunk, n);
        at += n;
    }
    return text;
}

Status MemoFile::write(std::string_view bytes, std::uint32_t& block) {
    // block is set to 0 first, so on empty text or on any failure the caller is left with no memo
    // reference.
    block = 0;
    if (bytes.empty())
        return Status::success();
    if (readOnly_)
        return Status::failure("Die Memodatei " + path_.string() + " ist schreibgeschützt geöffnet");
    // The lock on byte 0 keeps every reader and advancer of the next-free word, in this process
    // and in others, to one at a time.
    if (!LockTable::lock(fd_, this, 0, 1, LockTable::Kind::Exclusive))
        return Status::failure("Die Memodatei " + path_.string() + " ist gesperrt");
    // The guard releases the byte-0 lock on every return path, the failures included.
    struct Unlock {
        MemoFile* self;
        ~Unlock() { LockTable::unlock(self->fd_, self, 0, 1); }
    } unlock{this};

    unsigned char header[8] = {};
    // The result of this read is not checked; a failed read leaves zeros, and the maximum below
    // then takes the value from the file size.
    readAt(fd_, header, sizeof header, 0);
    std::uint32_t next = format_ == Format::Fpt ? be32(header) : le32(header);
    // Never trust a header that points into data already in the file.
    const std::uint64_t size = sizeOfFile(fd_);
    // Example: file size 1000 with block size 64 gives used = 16 (rounded up). For Fpt firstData
    // is 512 / 64 = 8; a header word of 10 then gives next = 16.
    const std::uint64_t used = (size + blockSize_ - 1) / blockSize_;
    const std::uint32_t firstData =
        format_ == Format::Fpt ? (fptHeaderSize + blockSize_ - 1) / blockSize_ : 1;
    next = static_cast<std::uint32_t>(std::max<std::uint64_t>({next, used, firstData}));

    std::string data;
    if (format_ == Format::Fpt) {
        data.resize(8);
        // The Fpt head is the word 1 and the big-endian text length, followed by the text.
        putBe32(reinterpret_cast<unsigned char*>(data.data()), 1);
        putBe32(reinterpret_cast<unsigned char*>(data.data()) + 4, static_cast<std::uint32_t>(bytes.size()));
        data.append(bytes);
    } else {
        // A DBT text cannot hold 0x1A: it would end the text for every reader.
        data.assign(bytes.substr(0, std::min(bytes.size(), bytes.find('\x1A'))));
        // Two 0x1A bytes end the text; a text cut short above at its first 0x1A loses what
        // followed it.
        data += "\x1A\x1A";
    }
    // Example: Fpt with block size 64 and 100 text bytes makes 108 bytes of data, so 2 blocks,
    // padded with zeros to 128.
    const std::uint64_t blocks = (data.size() + blockSize_ - 1) / blockSize_;
    // The new next-free block number must still fit in the 32-bit header word.
    if (std::uint64_t(next) + blocks > 0xFFFFFFFFull)
        return Status::failure("Die Memodatei " + path_.string() + " ist voll");
    data.resize(static_cast<std::size_t>(blocks * blockSize_), '\0');
    // The blocks are written before the header word. If the header write fails, the blocks stay
    // unclaimed, and the next write still skips them because it takes the file size into account.
    if (!writeAt(fd_, data.data(), data.size(), std::uint64_t(next) * blockSize_))
        return Status::failure("Die Memodatei " + path_.string() + " kann nicht geschrieben werden");
    const std::uint32_t newNext = static_cast<std::uint32_t>(next + blocks);
    unsigned char nextBytes[4];
    if (format_ == Format::Fpt)
        putBe32(nextBytes, newNext);
    else
        putLe32(nextBytes, newNext);
    if (!writeAt(fd_, nextBytes, 4, 0))
        return Status::failure("Die Memodatei " + path_.string() + " kann nicht geschrieben werden");
    // block gets the new block number only after both writes succeeded.
    block = next;
    return Status::success();
}

Status MemoFile::flush() {
    // Nothing is synced when the file is closed or opened read-only.
    if (fd_ >= 0 && !readOnly_ && ::fdatasync(fd_) != 0)
        return Status::failure("Die Memodatei " + path_.string() +
                               " kann nicht auf die Platte geschrieben werden");
    return Status::success();
}

} // namespace tessarin::xbase
