#pragma once
// An open NTX file shared by everything in this process that opened the same
// file: one descriptor, so that closing one user's copy never drops another
// user's byte-range lock, and lock counts, so that a reader inside a writer's
// update does not weaken the writer's lock. The lock is the one byte at
// 1,000,000,000 that Clipper-style programs lock on an NTX file: shared to
// read, exclusive to change.
#include "xbase/file_head.h"
#include "xbase/status.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

namespace tessarin::xbase {

class NtxFileHandle {
public:
    // Opens (create: creates) the file, or joins the handle that this process
    // already has on it.
    static std::shared_ptr<NtxFileHandle> open(const std::filesystem::path& path, bool create,
                                               Status& status);
    ~NtxFileHandle();
    NtxFileHandle(const NtxFileHandle&) = delete;
    NtxFileHandle& operator=(const NtxFileHandle&) = delete;

    int fd() const { return fd_; }
    bool writable() const { return writable_; }

    // Waits for the lock (up to the engine's wait limit); each acquire is
    // matched by one release.
    Status acquireShared();
    Status acquireExclusive();
    void releaseShared();
    void releaseExclusive();

    std::uint64_t size() const;
    bool readAt(std::uint64_t offset, void* data, std::size_t size) const;
    // The file's first bytes as they are now, through the mapped first page
    // when there is one.
    bool readHead(void* data, std::size_t size);
    // Whether readHead reads the mapped page, without a system call.
    bool headMapped() const { return head_.mapped(); }
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size) const;
    // Writes the file's first bytes (the header, once the file has one),
    // through the mapped first page when there is one.
    bool writeHead(const void* data, std::size_t size);
    bool truncate(std::uint64_t size) const;

private:
    NtxFileHandle(std::filesystem::path path, int fd, bool writable, std::uint64_t device,
                  std::uint64_t inode)
        : path_(std::move(path)), fd_(fd), writable_(writable), device_(device), inode_(inode) {}
    bool setLock(short type);
    Status lockError() const;

    std::filesystem::path path_;
    int fd_;
    bool writable_;
    std::uint64_t device_;
    std::uint64_t inode_;
    std::mutex mutex_;
    int shared_ = 0;
    int exclusive_ = 0;
    FileHead head_;
};

} // namespace tessarin::xbase
