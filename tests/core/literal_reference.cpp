/*
 * Counts cases and looks up the counts for a set of choices by plain nested loops that compare
 * texts through SameText. BuildKnowledgeBase turns a collection into totals per result and counts
 * per value and result; SelectCaseResults then reads that knowledge base and gathers, for the
 * chosen values, one list per result. Both rely on one order of results: index k means the same
 * result in the totals and under each value.
 */
#include "literal_reference.h"

namespace Literal {

using namespace BayesU;

void BuildKnowledgeBase(const TValueCollection& Collection, TKnowledgeBase& KnowledgeBase) {
    KnowledgeBase = {};
    const TStringArray& results = Collection.Results;

    KnowledgeBase.Results.resize(results.size());
    // Each result scans all cases by itself, so a result listed twice gets the full count in both
    // places: with three cases of go, {go, go} becomes 3 and 3.
    for (std::size_t k = 0; k < results.size(); ++k) {
        KnowledgeBase.Results[k].Name = results[k];
        KnowledgeBase.Results[k].Count = 0;
        for (const TValueList& valueList : Collection.ValueLists) {
            if (SameText(valueList.Result, results[k])) {
                ++KnowledgeBase.Results[k].Count;
            }
        }
    }

    KnowledgeBase.Entries.resize(Collection.ValueSets.size());
    for (std::size_t i = 0; i < Collection.ValueSets.size(); ++i) {
        const TValueSet& set = Collection.ValueSets[i];
        TEntry& entry = KnowledgeBase.Entries[i];
        entry.Name = set.Name;
        entry.Values.resize(set.Values.size());
        for (std::size_t j = 0; j < set.Values.size(); ++j) {
            TValue& value = entry.Values[j];
            value.Name = set.Values[j];
            value.Results.resize(results.size());
            for (std::size_t k = 0; k < results.size(); ++k) {
                value.Results[k].Name = results[k];
                value.Results[k].Count = 0;
                for (const TValueList& valueList : Collection.ValueLists) {
                    if (!SameText(valueList.Result, results[k])) {
                        continue;
                    }
                    for (const TValueAssign& assign : valueList.Assigns) {
                        if (SameText(assign.Name, entry.Name) &&
                            SameText(assign.Value, value.Name)) {
                            ++value.Results[k].Count;
                            // One case adds at most 1 to a value, even when it repeats the same
                            // assignment.
                            break;
                        }
                    }
                }
            }
        }
    }
}

bool SelectCaseResults(const TKnowledgeBase& KnowledgeBase, const TValueAssigns& Chosen,
                       TResultLists& ResultLists) {
    ResultLists.clear();
    bool matched = false;
    if (KnowledgeBase.Entries.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < KnowledgeBase.Entries.size(); ++i) {
        const TEntry& entry = KnowledgeBase.Entries[i];
        // Reset per entry, so a single entry without a known chosen value fails the whole
        // selection. The lists may by then hold counts of earlier entries, so only a true return
        // makes them complete.
        matched = false;
        for (const TValueAssign& assign : Chosen) {
            if (!SameText(assign.Name, entry.Name)) {
                continue;
            }
            for (const TValue& value : entry.Values) {
                if (!SameText(value.Name, assign.Value)) {
                    continue;
                }
                // The first match sizes the lists. Values built above all have the same number of
                // results, so later entries add to the lists instead of wiping them.
                if (ResultLists.size() != value.Results.size()) {
                    ResultLists.resize(value.Results.size());
                    for (std::size_t r = 0; r < ResultLists.size(); ++r) {
                        ResultLists[r].EntryCounts.assign(KnowledgeBase.Entries.size(), {});
                        ResultLists[r].Count = KnowledgeBase.Results[r].Count;
                        ResultLists[r].Name = value.Results[r].Name;
                    }
                }
                for (std::size_t r = 0; r < ResultLists.size(); ++r) {
                    ResultLists[r].EntryCounts[i].Count = value.Results[r].Count;
                    ResultLists[r].EntryCounts[i].Name = entry.Name;
                }
                // The search goes on after a match: if an entry is chosen twice, the later known
                // value overwrites the counts of the earlier one.
                matched = true;
            }
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

} // namespace Literal
