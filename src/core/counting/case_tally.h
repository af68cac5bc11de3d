#pragma once

#include "collection.h"
#include "compact_collection.h"
#include "knowledge_base.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BayesU {

// The counts of a collection's cases by declared value and declared result: per value set and
// declared value a block with a count per declared result, and the cases per declared result.
// A code of another spelling counts where its declared text counts, so the blocks are laid
// out once the definitions are final and never move; the pieces of a file read side by side
// lay them out alike and add up (docs/performance.md, "check and count").
//
// Places say where a case's codes count: a case passes its row of places to Add. A result that
// is not declared counts in a column of its own, a value that is missing or not declared in a
// block of its own, so that Add needs no test; such a count makes the tally unusable (Clean),
// and the check then finds the failing case over the rows.
class TCaseTally {
  public:
    // A tally of more counts than this is not laid out: a file of many results and values would
    // ask for it per piece before a case is read (the check over the rows lays its own out).
    static constexpr std::size_t kMostCounts = std::size_t{1} << 20;

    // Lays out the counts of Compact's definitions, all zero; false (and nothing laid out) when
    // they would be more than MostCounts or too many to number.
    bool LayOut(const TCompactCollection& Compact, std::size_t MostCounts = kMostCounts);
    bool LaidOut() const noexcept { return laidOut_; }

    // Where a case counts with its result: the declared result's index, or the column of results
    // not declared (Declared is None).
    std::uint32_t ResultPlace(std::uint32_t Declared) const noexcept {
        return Declared < results_ ? Declared : static_cast<std::uint32_t>(results_);
    }
    // Where a case counts with its value of value set Set: the block of the declared value, or
    // the block of values missing or not declared (Declared is None).
    std::uint32_t ValuePlace(std::size_t Set, std::uint32_t Declared) const noexcept {
        const std::size_t block = Declared < setValues_[Set] ? setBlock_[Set] + Declared : blocks_;
        return static_cast<std::uint32_t>(block * (results_ + 1));
    }
    // The place of a value set the case does not name.
    std::uint32_t MissingPlace() const noexcept {
        return static_cast<std::uint32_t>(blocks_ * (results_ + 1));
    }

    // Counts one case: Places[0] its result's place, Places[1 + s] its value's for set s.
    [[gnu::always_inline]] void Add(const std::uint32_t* Places) noexcept {
        const std::uint32_t result = Places[0];
        ++cases_[result];
        std::uint32_t* values = values_.data();
        for (std::size_t s = 1; s < stride_; ++s) {
            ++values[Places[s] + result];
        }
    }
    // The same one value at a time, for a writer that counts a case's values as they come, and
    // takes back those of a case that turns out to be stored otherwise: a value at Place of a
    // case whose result's place is Result counts at ValuesOf(Result)[Place]. They stay where
    // they are until the tally is laid out again.
    std::uint32_t* ValuesOf(std::uint32_t Result) noexcept { return values_.data() + Result; }
    [[gnu::always_inline]] void AddCase(std::uint32_t Result) noexcept { ++cases_[Result]; }
    // Adds the counts of a tally laid out alike.
    void AddTally(const TCaseTally& Other);

    // True when the tally counted CaseCount cases, each with a declared result and a declared
    // value for every value set: only then do the counts say what the collection holds.
    bool Clean(std::size_t CaseCount) const noexcept;

    // The knowledge base of these counts: results of the same text share their counts, as
    // Definitions (the collection's, as Strings) name them.
    TKnowledgeBase Fold(const TCompactCollection& Compact, const TDefinitions& Definitions) const;

  private:
    bool laidOut_ = false;
    std::size_t results_ = 0; // declared results; the column past them is for undeclared ones
    std::size_t blocks_ = 0;  // declared values of every set; the block past them for the rest
    std::size_t stride_ = 1;  // places in a case: the result and one per value set
    std::vector<std::size_t> setBlock_;  // per value set, the block of its first value
    std::vector<std::size_t> setValues_; // per value set, its declared values
    // Per result place; per block, per result place. One count each before a layout, for a
    // writer that counts nowhere (every place 0).
    std::vector<std::uint32_t> cases_ = std::vector<std::uint32_t>(1);
    std::vector<std::uint32_t> values_ = std::vector<std::uint32_t>(1);
};

} // namespace BayesU
