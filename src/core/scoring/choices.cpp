#include "choices.h"

#include "bayes_string.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace BayesU {

TChosens DefaultChosens(const TKnowledgeBase& knowledgeBase) {
    return TChosens(knowledgeBase.Entries.size(), TChosen{0, 1});
}

namespace {

// The index of the first element of items that is the same text as text, or -1.
std::int32_t IndexOfSameText(const TStringArray& items, const String& text) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (SameText(items[i], text)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace

TChosens CarriedChosens(const TDefinitions& before, const TChosens& beforeChosens,
                        const TDefinitions& after) {
    // Value sets by their lower-cased names: the same-text rule compares exactly those.
    std::unordered_map<std::string_view, std::size_t> beforeSets;
    for (std::size_t k = 0; k < before.ValueSets.size() && k < beforeChosens.size(); ++k) {
        beforeSets.emplace(before.ValueSets[k].Name.lowered(), k);
    }
    TChosens chosens(after.ValueSets.size(), TChosen{0, 1});
    for (std::size_t j = 0; j < after.ValueSets.size(); ++j) {
        const auto found = beforeSets.find(after.ValueSets[j].Name.lowered());
        if (found == beforeSets.end()) {
            continue;
        }
        const TValueSet& set = before.ValueSets[found->second];
        const TChosen& chosen = beforeChosens[found->second];
        chosens[j].Rating = chosen.Rating;
        if (chosen.ValueIndex >= 0 &&
            static_cast<std::size_t>(chosen.ValueIndex) < set.Values.size()) {
            chosens[j].ValueIndex = std::max(
                0, IndexOfSameText(after.ValueSets[j].Values,
                                   set.Values[static_cast<std::size_t>(chosen.ValueIndex)]));
        }
    }
    return chosens;
}

TValueAssigns ChosenAssigns(const TDefinitions& collection, const TChosens& chosens) {
    TValueAssigns assigns;
    assigns.reserve(chosens.size());
    for (std::size_t k = 0; k < chosens.size(); ++k) {
        TValueAssign assign;
        // A choice without its value set, or out of its set's range, gets an empty text, which
        // no value of a loaded collection is; the selection then reports the failure.
        if (k < collection.ValueSets.size()) {
            const TValueSet& set = collection.ValueSets[k];
            assign.Name = set.Name;
            const std::int32_t index = chosens[k].ValueIndex;
            if (index >= 0 && static_cast<std::size_t>(index) < set.Values.size()) {
                assign.Value = set.Values[static_cast<std::size_t>(index)];
            }
        }
        assigns.push_back(std::move(assign));
    }
    return assigns;
}

} // namespace BayesU
