/*
 * Finds the example cases that a count stands for and words the filter that picked them. A
 * TCaseFilter pairs a result index with an optional value set and value, and CasesBehind and
 * CaseFilterText both read it, one for case numbers, the other for display text.
 */
#include "case_lists.h"

#include "bayes_string.h"

namespace BayesU {

// Gives results of the same text one code, the lowest index among them: with yes, no, YES, index 2
// becomes 0. Result must be a valid index.
std::uint32_t CaseResultCode(const TKnowledgeBase& KnowledgeBase, std::size_t Result) {
    const TResults& results = KnowledgeBase.Results;
    for (std::size_t i = 0; i < Result && i < results.size(); ++i) {
        if (SameText(results[i].Name, results[Result].Name)) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return static_cast<std::uint32_t>(Result);
}

std::vector<std::uint32_t> CasesBehind(const TCaseCodes& Codes, const TCaseFilter& Filter) {
    std::vector<std::uint32_t> cases;
    const std::size_t count = Codes.CaseCount();
    const bool byValue = Filter.ValueSet != TCaseCodes::None;
    // An unknown value set matches no case, and ValueOf is not asked for it.
    if (byValue && Filter.ValueSet >= Codes.ValueSetCount()) {
        return cases;
    }
    for (std::size_t c = 0; c < count; ++c) {
        if (Codes.ResultOf(c) == Filter.Result &&
            (!byValue || Codes.ValueOf(c, Filter.ValueSet) == Filter.Value)) {
            cases.push_back(static_cast<std::uint32_t>(c));
        }
    }
    return cases;
}

std::string CaseFilterText(const TKnowledgeBase& KnowledgeBase, const TCaseFilter& Filter,
                           std::size_t Shown, std::size_t Total) {
    std::string text = std::to_string(Shown) + " of " + std::to_string(Total) +
                       (Total == 1 ? " case" : " cases") + ": result ";
    if (Filter.Result < KnowledgeBase.Results.size()) {
        text += KnowledgeBase.Results[Filter.Result].Name.lowered();
    }
    if (Filter.ValueSet < KnowledgeBase.Entries.size()) {
        const TEntry& entry = KnowledgeBase.Entries[Filter.ValueSet];
        text += ", ";
        text += entry.Name.view();
        text += " = ";
        // A value out of range leaves the text ending in " = ".
        if (Filter.Value < entry.Values.size()) {
            text += entry.Values[Filter.Value].Name.lowered();
        }
    }
    return text;
}

} // namespace BayesU
