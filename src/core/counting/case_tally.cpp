/*
 * Keeps case counts in one flat array, a block per declared value with a column per result, plus a
 * spare block and a spare column for what is not declared. LayOut must come first, since it fixes
 * the places that cases are counted at. Tallies of separate pieces are then summed by AddTally,
 * Clean tells whether the spare counts stayed zero, and Fold copies the counts into a knowledge
 * base.
 */
#include "case_tally.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace BayesU {

bool TCaseTally::LayOut(const TCompactCollection& Compact, std::size_t MostCounts) {
    *this = TCaseTally();
    const std::size_t results = Compact.Results.size();
    std::size_t blocks = 0;
    std::vector<std::size_t> setBlock;
    std::vector<std::size_t> setValues;
    // Sets take consecutive blocks. With 2 results and sets of 2 and 3 values, the sets start at
    // blocks 0 and 2, the spare block is 5, and there are (5 + 1) * (2 + 1) = 18 counts.
    for (const TCompactCollection::TSet& set : Compact.Sets) {
        setBlock.push_back(blocks);
        setValues.push_back(set.Values.size());
        blocks += set.Values.size();
    }
    // Places are 32-bit numbers: the last count must have one.
    const std::size_t counts = (blocks + 1) * (results + 1);
    // Tested before any member is set, so a refused layout leaves the tally as newly constructed,
    // with one count in each array.
    if (counts > MostCounts || counts > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    laidOut_ = true;
    results_ = results;
    blocks_ = blocks;
    stride_ = Compact.Sets.size() + 1;
    setBlock_ = std::move(setBlock);
    setValues_ = std::move(setValues);
    cases_.assign(results + 1, 0);
    values_.assign(counts, 0);
    return true;
}

void TCaseTally::AddTally(const TCaseTally& Other) {
    // Both array sizes follow from these figures, so equal figures keep the loops below within
    // Other's arrays.
    if (Other.results_ != results_ || Other.blocks_ != blocks_ || Other.stride_ != stride_ ||
        Other.laidOut_ != laidOut_) {
        throw std::logic_error("tallies of different definitions were added up");
    }
    for (std::size_t i = 0; i < cases_.size(); ++i) {
        cases_[i] += Other.cases_[i];
    }
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] += Other.values_[i];
    }
}

bool TCaseTally::Clean(std::size_t CaseCount) const noexcept {
    if (!laidOut_ || cases_[results_] != 0) {
        return false;
    }
    std::size_t counted = 0;
    for (const std::uint32_t n : cases_) {
        counted += n;
    }
    // Catches a tally that saw only some of the cases, which the spare counts alone would not
    // show.
    if (counted != CaseCount) {
        return false;
    }
    // Every case counts once in every value set's blocks, so a case with a value missing or
    // not declared left a count in the last block.
    const auto last = values_.begin() + static_cast<std::ptrdiff_t>(blocks_ * (results_ + 1));
    return std::all_of(last, values_.end(), [](std::uint32_t n) { return n == 0; });
}

TKnowledgeBase TCaseTally::Fold(const TCompactCollection& Compact,
                                const TDefinitions& Definitions) const {
    const std::size_t results = Compact.Results.size();
    // Results of the same text count where the first of them is declared.
    std::vector<std::uint32_t> firstOf(results);
    TKnowledgeBase built;
    built.Results.resize(results);
    for (std::size_t k = 0; k < results; ++k) {
        // For the results yes, no, yes this gives 0, 1, 0: the third takes the count of the first,
        // because cases are counted in the first one's column. Adding up the results would
        // therefore count such cases twice.
        firstOf[k] = Compact.DeclaredResultOf(Compact.Texts.ClassOf(Compact.Results[k]));
        built.Results[k] = TResult{cases_[firstOf[k]], Definitions.Results[k]};
    }
    const std::size_t sets = Compact.Sets.size();
    built.Entries.resize(sets);
    for (std::size_t s = 0; s < sets; ++s) {
        const TValueSet& set = Definitions.ValueSets[s];
        TEntry& entry = built.Entries[s];
        entry.Name = set.Name;
        entry.Values.resize(set.Values.size());
        for (std::size_t j = 0; j < set.Values.size(); ++j) {
            TValue& value = entry.Values[j];
            value.Name = set.Values[j];
            value.Results.resize(results);
            // In the layout of 2 results and sets of 2 and 3 values, value 1 of set 1 is block 3
            // and starts at count 9. Counts 9 and 10 are read, and the spare column at 11 is left
            // out.
            const std::uint32_t* block = values_.data() + (setBlock_[s] + j) * (results_ + 1);
            for (std::size_t k = 0; k < results; ++k) {
                value.Results[k].Count = block[firstOf[k]];
            }
        }
    }
    return built;
}

} // namespace BayesU
