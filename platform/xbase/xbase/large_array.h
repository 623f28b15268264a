#pragma once
// An array for the memory an index build fills (keys, their sort
// entries, the pages of the file). Taken from the system in one piece and
// advised to be backed by large pages: filling fresh memory 4 KB page by
// page costs one fault per page, which on a busy machine outweighs the work
// done in it. Small arrays come from the ordinary heap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

namespace tessarin::xbase {

template <class T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T>, "LargeArray moves its items as bytes");

public:
    LargeArray() = default;
    explicit LargeArray(std::size_t n) { resize(n); }
    ~LargeArray() { release(); }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    LargeArray(LargeArray&& other) noexcept { take(other); }
    LargeArray& operator=(LargeArray&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void reserve(std::size_t n) {
        if (n > capacity_)
            reallocate(n);
    }
    // New items are not initialised.
    void resize(std::size_t n) {
        if (n > capacity_)
            reallocate(std::max(n, capacity_ + capacity_ / 2));
        size_ = n;
    }
    void clear() { size_ = 0; }

private:
    static constexpr std::size_t kLargeBytes = std::size_t(2) << 20; // one large page
    // From this size on an array takes whole large pages: one fault that
    // clears a large page costs less than the 32 or more faults of the 4 KB
    // pages it would take otherwise.
    static constexpr std::size_t kLargeFromBytes = kLargeBytes / 16;

    void reallocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        T* fresh = nullptr;
        std::size_t mapped = 0;
        if (bytes >= kLargeFromBytes) {
            // One large page more than needed, so that the array can start on
            // a large-page boundary; the unused ends go back.
            const std::size_t rounded = (bytes + kLargeBytes - 1) / kLargeBytes * kLargeBytes;
            void* raw = ::mmap(nullptr, rounded + kLargeBytes, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (raw == MAP_FAILED)
                throw std::bad_alloc();
            auto* start = static_cast<char*>(raw);
            auto* aligned =
                reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kLargeBytes - 1) &
                                        ~std::uintptr_t(kLargeBytes - 1));
            if (aligned > start)
                ::munmap(start, std::size_t(aligned - start));
            const std::size_t tail = std::size_t(start + rounded + kLargeBytes - (aligned + rounded));
            if (tail > 0)
                ::munmap(aligned + rounded, tail);
#ifdef MADV_HUGEPAGE
            ::madvise(aligned, rounded, MADV_HUGEPAGE);
#endif
            fresh = reinterpret_cast<T*>(aligned);
            mapped = rounded;
            n = rounded / sizeof(T);
        } else {
            fresh = static_cast<T*>(::operator new(bytes));
        }
        if (size_ > 0)
            std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
        const std::size_t size = size_;
        release();
        data_ = fresh;
        size_ = size;
        capacity_ = n;
        mapped_ = mapped;
    }

    void release() {
        if (data_ && mapped_ > 0)
            ::munmap(data_, mapped_);
        else if (data_)
            ::operator delete(data_);
        data_ = nullptr;
        size_ = capacity_ = mapped_ = 0;
    }

    void take(LargeArray& other) {
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0; // items
    std::size_t mapped_ = 0;   // bytes mapped from the system; 0 for heap memory
};

} // namespace tessarin::xbase
