#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace Records {

// Memory for the assignments of many cases, handed out in order and given back all at once
// when the last case that uses it is gone. A collection of a million cases made as records
// takes one of these instead of a million small heap blocks.
class CaseArena {
  public:
    CaseArena() = default;
    CaseArena(const CaseArena&) = delete;
    CaseArena& operator=(const CaseArena&) = delete;
    ~CaseArena();

    void* allocate(std::size_t bytes, std::size_t alignment);

    void addReference() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the arena with its last reference.
    static void release(CaseArena* arena) noexcept {
        if (arena != nullptr && arena->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete arena;
        }
    }

  private:
    struct Block {
        std::byte* data;
        std::size_t alignment;
    };
    std::vector<Block> blocks_;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::atomic<std::size_t> references_{0};
};

// Allocates from a CaseArena when it has one, from the heap otherwise. A copy of a container
// gets the heap, so copies never tie up an arena; a moved container keeps its arena. Memory
// from an arena is not given back one block at a time.
template <class T> class CaseAllocator {
  public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    CaseAllocator() noexcept = default;
    explicit CaseAllocator(CaseArena* arena) noexcept : arena_(arena) { hold(); }
    CaseAllocator(const CaseAllocator& other) noexcept : arena_(other.arena_) { hold(); }
    template <class U>
    CaseAllocator(const CaseAllocator<U>& other) noexcept : arena_(other.arena()) {
        hold();
    }
    CaseAllocator& operator=(const CaseAllocator& other) noexcept {
        CaseAllocator copy(other);
        std::swap(arena_, copy.arena_);
        return *this;
    }
    ~CaseAllocator() { CaseArena::release(arena_); }

    T* allocate(std::size_t n) {
        if (arena_ != nullptr) {
            return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
        }
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (arena_ == nullptr) {
            std::allocator<T>{}.deallocate(p, n);
        }
    }

    CaseAllocator select_on_container_copy_construction() const noexcept { return {}; }

    CaseArena* arena() const noexcept { return arena_; }

    friend bool operator==(const CaseAllocator& a, const CaseAllocator& b) noexcept {
        return a.arena_ == b.arena_;
    }

  private:
    void hold() noexcept {
        if (arena_ != nullptr) {
            arena_->addReference();
        }
    }

    CaseArena* arena_ = nullptr;
};

} // namespace Records
