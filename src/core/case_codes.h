#pragma once

#include "collection.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BayesU {

// The cases of a checked collection as numbers: a case's result as the index of the first
// declared result of the same text, and per value set the index of the case's value within
// that set's Values. The explanations, the lists of cases behind a count and the self-check
// work on these numbers instead of comparing texts again.
class TCaseCodes {
  public:
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    TCaseCodes() = default;
    TCaseCodes(std::size_t valueSetCount, std::vector<std::uint32_t> results,
               std::vector<std::uint32_t> values);

    std::size_t CaseCount() const noexcept { return results_.size(); }
    std::size_t ValueSetCount() const noexcept { return valueSetCount_; }
    // None for a case whose result or value is not declared (only before the check).
    std::uint32_t ResultOf(std::size_t caseIndex) const noexcept { return results_[caseIndex]; }
    std::uint32_t ValueOf(std::size_t caseIndex, std::size_t valueSet) const noexcept {
        return values_[caseIndex * valueSetCount_ + valueSet];
    }

  private:
    std::size_t valueSetCount_ = 0;
    std::vector<std::uint32_t> results_;
    std::vector<std::uint32_t> values_; // case by case, one per value set
};

// Numbers the cases of Collection by the same-text rule. A case's value for a value set is
// that of its first assignment of the set's name, as the check and the Collection grid read it.
TCaseCodes EncodeCases(const TValueCollection& Collection);

} // namespace BayesU
