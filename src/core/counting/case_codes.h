#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace BayesU {

class TCodeRows;
struct TCompactCollection;

// The cases of a checked collection as numbers: a case's result as the index of the first
// declared result of the same text, and per value set the index of the case's value within
// that set's Values. The explanations, the lists of cases behind a count and the self-check
// work on these numbers instead of comparing texts again.
//
// The numbers are read through the rows of a read collection, which they share: making them
// copies nothing per case, and a scan over a million cases reads a few bytes per case.
class TCaseCodes {
  public:
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    TCaseCodes();
    TCaseCodes(std::size_t valueSetCount, std::vector<std::uint32_t> results,
               std::vector<std::uint32_t> values);
    // Rows holds, per case, a code for the result and one per value set; Decode takes the
    // codes of place i (0 the result, s + 1 value set s) to numbers, or None.
    TCaseCodes(std::shared_ptr<const TCodeRows> rows,
               std::vector<std::vector<std::uint32_t>> decode);

    std::size_t CaseCount() const noexcept;
    std::size_t ValueSetCount() const noexcept { return decode_.empty() ? 0 : decode_.size() - 1; }
    // None for a case whose result or value is not declared (only before the check).
    std::uint32_t ResultOf(std::size_t caseIndex) const noexcept { return number(caseIndex, 0); }
    std::uint32_t ValueOf(std::size_t caseIndex, std::size_t valueSet) const noexcept {
        return number(caseIndex, valueSet + 1);
    }

  private:
    std::uint32_t number(std::size_t caseIndex, std::size_t place) const noexcept;

    std::shared_ptr<const TCodeRows> rows_;
    std::vector<std::vector<std::uint32_t>> decode_;
};

// Numbers the cases of a read collection by the same-text rule, sharing its rows.
TCaseCodes EncodeCases(const TCompactCollection& Compact);

} // namespace BayesU
