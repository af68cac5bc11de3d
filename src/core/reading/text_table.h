#pragma once

// The texts of a load, each distinct one stored and numbered once (interning), so that a
// collection of millions of lines touches each distinct text only once. See
// docs/performance.md.

#include "intern_table.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace BayesU {

// The texts of one load. Text 0 is the empty text. Every text belongs to a same-text class:
// texts that lower-case alike share the class, whose number is found once per distinct text.
class TTextTable {
  public:
    TTextTable();

    std::uint32_t Intern(std::string_view text);
    std::uint32_t Find(std::string_view text) const noexcept { return texts_.Find(text); }
    std::string_view Text(std::uint32_t id) const noexcept { return texts_.Text(id); }
    std::uint32_t Size() const noexcept { return texts_.Size(); }
    std::uint32_t ClassOf(std::uint32_t id) const noexcept { return classOf_[id]; }
    // The lower-cased text of a class.
    std::string_view ClassText(std::uint32_t cls) const noexcept { return classes_.Text(cls); }
    std::uint32_t ClassCount() const noexcept { return classes_.Size(); }
    std::string_view Lowered(std::uint32_t id) const noexcept { return ClassText(ClassOf(id)); }

  private:
    TInternTable texts_;
    TInternTable classes_;
    std::vector<std::uint32_t> classOf_;
};

} // namespace BayesU
