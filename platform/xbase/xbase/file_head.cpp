#include "xbase/file_head.h"

#include "xbase/file_io.h"

#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace tessarin::xbase {
namespace {

// File systems whose mapped pages are the same page cache that every
// process's writes go to.
bool mapsCoherently(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2/3/4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x794C7630: // overlayfs
        return true;
    default:
        return false;
    }
}

// Reading or writing a mapped page of a file that another program has
// emptied raises SIGBUS. Such a fault on one of these pages puts a page of
// zeros in its place (which a store may finish into) and marks it, so that
// the read or write ends and reports it; any other SIGBUS goes where it went
// before.
constexpr std::size_t kSlots = 1024;
std::array<std::atomic<std::uintptr_t>, kSlots> mappedPages{};
std::array<std::atomic<bool>, kSlots> emptied{};
std::mutex slotsMutex;
std::uintptr_t pageBytes = 4096;
struct sigaction before {};

void onBusError(int signal, siginfo_t* info, void* context) {
    const auto page = reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(pageBytes - 1);
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (page != 0 && mappedPages[i].load(std::memory_order_relaxed) == page) {
            ::mmap(reinterpret_cast<void*>(page), pageBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            emptied[i].store(true);
            return;
        }
    }
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
    } else {
        // The faulting access comes again and ends the process as it would have.
        ::signal(SIGBUS, SIG_DFL);
    }
}

void guardOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &before);
    });
}

} // namespace

void FileHead::attach(int fd, bool writable) {
    detach();
    if (fd < 0 || !mapsCoherently(fd))
        return;
    guardOnce();
    std::lock_guard guard(slotsMutex);
    std::size_t slot = 0;
    while (slot < kSlots && mappedPages[slot].load() != 0)
        ++slot;
    if (slot == kSlots)
        return; // very many files open: the rest are read with pread
    void* page = ::mmap(nullptr, pageBytes, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED)
        return;
    writable_ = writable;
    emptied[slot].store(false);
    mappedPages[slot].store(reinterpret_cast<std::uintptr_t>(page));
    page_ = static_cast<char*>(page);
    slot_ = static_cast<int>(slot);
}

void FileHead::detach() {
    if (!page_)
        return;
    std::lock_guard guard(slotsMutex);
    mappedPages[static_cast<std::size_t>(slot_)].store(0);
    ::munmap(page_, pageBytes);
    page_ = nullptr;
    writable_ = false;
    slot_ = -1;
}

bool FileHead::read(void* into, std::size_t size) {
    if (!page_ || size > pageBytes)
        return false;
    // The compiler may not keep bytes read by an earlier call: another
    // process writes them.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(into, page_, size);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return stillMapped();
}

bool FileHead::write(std::size_t offset, const void* data, std::size_t size) {
    if (!page_ || !writable_ || offset > pageBytes || size > pageBytes - offset)
        return false;
    countWrite();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(page_ + offset, data, size);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return stillMapped();
}

bool FileHead::stillMapped() {
    if (emptied[static_cast<std::size_t>(slot_)].load()) {
        detach();
        return false;
    }
    return true;
}

} // namespace tessarin::xbase
