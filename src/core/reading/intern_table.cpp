/*
 * Numbers texts through an open-addressing hash table: Intern and Find hash the text, probe slots_
 * linearly and compare the kept hash before the bytes. The id in a slot indexes both texts_ and
 * hashes_, which grow together. store packs copied bytes into blocks that the views in texts_
 * point into.
 */
#include "intern_table.h"

#include "hash_bytes.h"

#include <algorithm>
#include <cstring>

namespace BayesU {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

} // namespace

// The write position stays null and zero, so the first store into the copy opens a new block
// instead of writing into a shared one.
TInternTable::TInternTable(const TInternTable& other)
    : blocks_(other.blocks_), texts_(other.texts_), hashes_(other.hashes_), slots_(other.slots_) {}

TInternTable& TInternTable::operator=(const TInternTable& other) {
    if (this != &other) {
        *this = TInternTable(other);
    }
    return *this;
}

std::string_view TInternTable::store(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (text.size() > freeBytes_) {
        const std::size_t size = std::max(kBlockBytes, text.size());
        std::shared_ptr<char[]> block(new char[size]);
        free_ = block.get();
        freeBytes_ = size;
        blocks_.push_back(std::move(block));
    }
    std::memcpy(free_, text.data(), text.size());
    const std::string_view stored(free_, text.size());
    free_ += text.size();
    freeBytes_ -= text.size();
    return stored;
}

void TInternTable::grow() {
    // The size stays a power of two, so that hash & mask is a valid slot.
    slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t id = 0; id < texts_.size(); ++id) {
        std::size_t at = hashes_[id] & mask;
        while (slots_[at] != 0) {
            at = (at + 1) & mask;
        }
        slots_[at] = id + 1;
    }
}

std::uint32_t TInternTable::Find(std::string_view text) const noexcept {
    if (slots_.empty()) {
        return None;
    }
    const std::uint64_t hash = HashBytes(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask) {
        const std::uint32_t id = slots_[at] - 1;
        if (hashes_[id] == hash && texts_[id] == text) {
            return id;
        }
    }
    return None;
}

std::uint32_t TInternTable::Intern(std::string_view text, bool& added, bool copy) {
    added = false;
    // Growing moves the slots, so it comes before the probe. Half of them stay empty, which ends
    // every probe: with 64 slots the 33rd text gives 66 > 64 and doubles them to 128.
    if (2 * (texts_.size() + 1) > slots_.size()) {
        grow();
    }
    const std::uint64_t hash = HashBytes(text);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        const std::uint32_t id = slots_[at] - 1;
        if (hashes_[id] == hash && texts_[id] == text) {
            return id;
        }
    }
    const auto id = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(copy ? store(text) : text);
    hashes_.push_back(hash);
    slots_[at] = id + 1;
    added = true;
    return id;
}

} // namespace BayesU
