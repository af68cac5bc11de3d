#include "case_results.h"

#include "lowered_key.h"

#include <unordered_map>
#include <vector>

namespace BayesU {

bool SelectCaseResults(const TKnowledgeBase& knowledgeBase, const TValueAssigns& chosen,
                       TResultLists& resultLists) {
    resultLists.clear();
    const TEntries& entries = knowledgeBase.Entries;
    if (entries.empty()) {
        return false;
    }

    // The chosen assignments by name, each list in the order of chosen, so that an entry
    // meets its assignments in the same order as a scan of chosen would.
    std::unordered_map<LoweredKey, std::vector<std::size_t>, LoweredKeyHash> chosenByName;
    for (std::size_t a = 0; a < chosen.size(); ++a) {
        chosenByName[LoweredKey(chosen[a].Name)].push_back(a);
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TEntry& entry = entries[i];
        bool matched = false;
        const auto found = chosenByName.find(LoweredKey(entry.Name));
        if (found != chosenByName.end()) {
            for (const std::size_t a : found->second) {
                for (const TValue& value : entry.Values) {
                    if (!SameText(value.Name, chosen[a].Value)) {
                        continue;
                    }
                    const std::size_t resultCount = value.Results.size();
                    if (resultLists.size() != resultCount) {
                        resultLists.assign(resultCount, TResultList{});
                        for (std::size_t r = 0; r < resultCount; ++r) {
                            TResultList& list = resultLists[r];
                            list.EntryCounts.resize(entries.size());
                            // A knowledge base made by hand may have fewer results of its
                            // own than its values have.
                            if (r < knowledgeBase.Results.size()) {
                                list.Count = knowledgeBase.Results[r].Count;
                                list.Name = knowledgeBase.Results[r].Name;
                            }
                        }
                    }
                    for (std::size_t r = 0; r < resultCount; ++r) {
                        resultLists[r].EntryCounts[i] = TResult{value.Results[r].Count, entry.Name};
                    }
                    matched = true;
                }
            }
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

} // namespace BayesU
