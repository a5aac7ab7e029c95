#pragma once
#include <sys/mman.h>

#include <cstddef>
#include <new>

// The allocator of the stand-in's per-message arrays. An array of a large mailbox is mapped on
// its own and its pages asked for as huge pages: filling it then costs a few page faults and
// translation entries instead of one per 4 KiB page, the cost that made opening a mailbox grow
// faster than the mailbox. Without huge pages it works as any array.
template <class T> struct LargeArrayAllocator {
    using value_type = T;
    static constexpr std::size_t kMapped = std::size_t(2) << 20;

    LargeArrayAllocator() = default;
    template <class U> LargeArrayAllocator(const LargeArrayAllocator<U>&) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMapped) return static_cast<T*>(::operator new(bytes));
        void* p =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        ::madvise(p, bytes, MADV_HUGEPAGE); // a hint: refused, the pages are plain ones
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kMapped)
            ::operator delete(p);
        else
            ::munmap(p, bytes);
    }
    friend bool operator==(const LargeArrayAllocator&, const LargeArrayAllocator&) { return true; }
};
