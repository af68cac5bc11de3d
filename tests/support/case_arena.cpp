/*
 * Serves requests by moving a pointer through the current block and starts a new, usually larger
 * block when the rest is too short; the unused tail is abandoned. Blocks are freed together in the
 * destructor.
 */
#include "case_arena.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Records {

namespace {

// Blocks grow from small, for the many small collections, to 16 MiB each.
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{16} << 20;

} // namespace

CaseArena::~CaseArena() {
    for (const Block& block : blocks_) {
        ::operator delete (block.data, std::align_val_t{block.alignment});
    }
}

void* CaseArena::allocate(std::size_t bytes, std::size_t alignment) {
    auto aligned = [alignment](std::byte* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        // Rounds up, for powers of two only: address 0x1003 with alignment 8 gives 0x1008.
        return reinterpret_cast<std::byte*>((address + alignment - 1) & ~(alignment - 1));
    };
    std::byte* start = next_ != nullptr ? aligned(next_) : nullptr;
    if (start == nullptr || bytes > static_cast<std::size_t>(end_ - start)) {
        // 64 KiB shifted by 8 is already 16 MiB; the cap at 16 keeps the shift in range for any
        // number of blocks.
        const std::size_t grown = kFirstBlock << std::min<std::size_t>(blocks_.size(), 16);
        const std::size_t size = std::max(std::min(grown, kLargestBlock), bytes + alignment);
        const std::size_t blockAlignment = std::max(alignment, alignof(std::max_align_t));
        // Reserved before the allocation, so that push_back cannot throw and lose the new block.
        blocks_.reserve(blocks_.size() + 1);
        auto* data =
            static_cast<std::byte*>(::operator new (size, std::align_val_t{blockAlignment}));
        blocks_.push_back({data, blockAlignment});
        next_ = data;
        end_ = data + size;
        start = aligned(next_);
    }
    next_ = start + bytes;
    return start;
}

} // namespace Records
