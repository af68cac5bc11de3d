#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace BayesU {

// Distinct byte strings numbered 0, 1, 2, ... in order of first appearance. Stored bytes never
// move, so a copy of the table shares them and keeps its own additions apart.
class TInternTable {
  public:
    TInternTable() = default;
    TInternTable(const TInternTable& other);
    TInternTable& operator=(const TInternTable& other);
    TInternTable(TInternTable&&) noexcept = default;
    TInternTable& operator=(TInternTable&&) noexcept = default;

    // The number of Text, and whether it was new. Without Copy a new text is kept as the view
    // it is, which must then outlive the table (the bytes of another table that goes with it).
    std::uint32_t Intern(std::string_view text, bool& added, bool copy = true);
    std::uint32_t Find(std::string_view text) const noexcept; // None when absent
    std::string_view Text(std::uint32_t id) const noexcept { return texts_[id]; }
    std::uint32_t Size() const noexcept { return static_cast<std::uint32_t>(texts_.size()); }

    static constexpr std::uint32_t None = 0xFFFFFFFFu;

  private:
    std::string_view store(std::string_view text);
    void grow();

    std::vector<std::shared_ptr<char[]>> blocks_;
    char* free_ = nullptr; // room left in the last block, which only this table writes to
    std::size_t freeBytes_ = 0;
    std::vector<std::string_view> texts_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_; // id + 1, 0 for an empty slot
};

} // namespace BayesU
