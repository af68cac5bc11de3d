/*
 * Hands out memory from large blocks by moving a pointer forward, and gives it all back when the
 * arena is destroyed. Single pieces cannot be returned, and the arena runs no destructors for what
 * was placed in them. Blocks of 2 MiB or more are aligned to that size and offered to the system
 * for large pages.
 */
#include "case_storage.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace BayesU {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Blocks grow from small, for the many small collections, to a few large pages each.
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = 8 * kHugePage;

// Only advice: where large pages are not to be had nothing changes.
void adviseHugePages([[maybe_unused]] std::byte* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(data, bytes, MADV_HUGEPAGE);
#endif
}

} // namespace

CaseArena::~CaseArena() {
    // The aligned delete must name the same alignment as the new that made the block, which is why
    // each block records it.
    for (const Block& block : blocks_) {
        ::operator delete (block.data, std::align_val_t{block.alignment});
    }
}

void* CaseArena::allocate(std::size_t bytes, std::size_t alignment) {
    auto aligned = [alignment](std::byte* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        // Rounds up to the next multiple, which works for powers of two only: address 13 with
        // alignment 8 becomes 16.
        return reinterpret_cast<std::byte*>((address + alignment - 1) & ~(alignment - 1));
    };
    std::byte* start = next_ != nullptr ? aligned(next_) : nullptr;
    if (start == nullptr || bytes > static_cast<std::size_t>(end_ - start)) {
        // Block sizes double from 64 KiB and reach the 16 MiB cap with the ninth block. A larger
        // request gets a block to fit, with alignment bytes to spare for the rounding: 20 MiB plus
        // 8 bytes is rounded up to 22 MiB.
        const std::size_t grown = kFirstBlock << std::min<std::size_t>(blocks_.size(), 16);
        std::size_t size = std::max(std::min(grown, kLargestBlock), bytes + alignment);
        std::size_t blockAlignment = alignof(std::max_align_t);
        if (size >= kHugePage) {
            size = (size + kHugePage - 1) / kHugePage * kHugePage;
            blockAlignment = kHugePage;
        }
        // Room for the record is made first, so that push_back cannot throw and lose the new
        // block.
        blocks_.reserve(blocks_.size() + 1);
        auto* data =
            static_cast<std::byte*>(::operator new (size, std::align_val_t{blockAlignment}));
        blocks_.push_back({data, blockAlignment});
        if (blockAlignment == kHugePage) {
            adviseHugePages(data, size);
        }
        next_ = data;
        end_ = data + size;
        start = aligned(next_);
    }
    next_ = start + bytes;
    return start;
}

} // namespace BayesU
