#pragma once
// The first bytes of a file (an index's change counter, a table's record
// count) as every process on this machine sees them, read and written without
// a system call through a shared mapping of the file's first page. A local
// file system shows another process's write in such a mapping at once, and a
// store to it is in the file for every reader at once; a network share may
// keep the mapped page long after another machine wrote the file, and send a
// store only later, so there, and when the file cannot be mapped, the bytes
// are read with pread and written with pwrite as before.
#include "xbase/tessarin_xbase_export.h"
#include <cstddef>

namespace tessarin::xbase {

class TESSARIN_XBASE_EXPORT FileHead {
public:
    FileHead() = default;
    ~FileHead() { detach(); }
    FileHead(const FileHead&) = delete;
    FileHead& operator=(const FileHead&) = delete;

    // Maps the first page of the file open as fd, when it can; to write too
    // when asked (fd must then be open to write).
    void attach(int fd, bool writable = false);
    void detach();
    bool mapped() const { return page_ != nullptr; }

    // Copies the file's first `size` bytes (at most a page). False when the
    // page is not mapped or the file has no first page any more (emptied by
    // another program); the caller then reads them itself. After that the
    // file is read without the mapping.
    bool read(void* into, std::size_t size);
    // Puts `size` bytes at `offset` of the first page into the file, as a
    // pwrite would, with a store to the page instead of a system call. False
    // when the page is not mapped to write or the file has no first page any
    // more; the caller then writes them itself. Only for bytes the caller
    // knows to lie inside the file: a store past its end reaches no file.
    bool write(std::size_t offset, const void* data, std::size_t size);

private:
    // False, and the page let go, when a fault found the file emptied.
    bool stillMapped();

    char* page_ = nullptr;
    bool writable_ = false;
    int slot_ = -1;
};

} // namespace tessarin::xbase
