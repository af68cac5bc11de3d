/*
 * Finds the cases counted under one result, or under one result and one value, and words the
 * caption for such a list. CasesBehind compares the filter's Result with the case codes, while
 * CaseFilterText uses it as an index into Results; the number from CaseResultCode suits both,
 * being the index of a result with the same text.
 */
#include "case_lists.h"

#include "bayes_string.h"

namespace BayesU {

std::uint32_t CaseResultCode(const TKnowledgeBase& knowledgeBase, std::size_t result) {
    const TResults& results = knowledgeBase.Results;
    // The search stops before the result itself, so a text not declared earlier keeps its own
    // index: for yes, no, yes, index 1 gives 1 and index 2 gives 0.
    for (std::size_t i = 0; i < result && i < results.size(); ++i) {
        if (SameText(results[i].Name, results[result].Name)) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return static_cast<std::uint32_t>(result);
}

std::vector<std::uint32_t> CasesBehind(const TCaseCodes& codes, const TCaseFilter& filter) {
    std::vector<std::uint32_t> cases;
    const std::size_t count = codes.CaseCount();
    const bool byValue = filter.ValueSet != TCaseCodes::None;
    // An unknown value set gives an empty list before ValueOf could be asked about it.
    if (byValue && filter.ValueSet >= codes.ValueSetCount()) {
        return cases;
    }
    for (std::size_t c = 0; c < count; ++c) {
        if (codes.ResultOf(c) == filter.Result &&
            (!byValue || codes.ValueOf(c, filter.ValueSet) == filter.Value)) {
            cases.push_back(static_cast<std::uint32_t>(c));
        }
    }
    return cases;
}

std::string CaseFilterText(const TKnowledgeBase& knowledgeBase, const TCaseFilter& filter,
                           std::size_t shown, std::size_t total) {
    std::string text = std::to_string(shown) + " of " + std::to_string(total) +
                       (total == 1 ? " case" : " cases") + ": result ";
    if (filter.Result < knowledgeBase.Results.size()) {
        text += knowledgeBase.Results[filter.Result].Name.lowered();
    }
    if (filter.ValueSet < knowledgeBase.Entries.size()) {
        const TEntry& entry = knowledgeBase.Entries[filter.ValueSet];
        text += ", ";
        text += entry.Name.view();
        text += " = ";
        if (filter.Value < entry.Values.size()) {
            text += entry.Values[filter.Value].Name.lowered();
        }
    }
    return text;
}

} // namespace BayesU
