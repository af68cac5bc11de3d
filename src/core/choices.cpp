#include "choices.h"

#include "bayes_string.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace BayesU {

TChosens DefaultChosens(const TKnowledgeBase& KnowledgeBase) {
    return TChosens(KnowledgeBase.Entries.size(), TChosen{0, 1});
}

namespace {

// The index of the first element of Items that is the same text as Text, or -1.
std::int32_t IndexOfSameText(const TStringArray& Items, const String& Text) {
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (SameText(Items[i], Text)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace

TChosens CarriedChosens(const TValueCollection& Before, const TChosens& BeforeChosens,
                        const TValueCollection& After) {
    // Value sets by their lower-cased names: the same-text rule compares exactly those.
    std::unordered_map<std::string_view, std::size_t> before;
    for (std::size_t k = 0; k < Before.ValueSets.size() && k < BeforeChosens.size(); ++k) {
        before.emplace(Before.ValueSets[k].Name.lowered(), k);
    }
    TChosens chosens(After.ValueSets.size(), TChosen{0, 1});
    for (std::size_t j = 0; j < After.ValueSets.size(); ++j) {
        const auto found = before.find(After.ValueSets[j].Name.lowered());
        if (found == before.end()) {
            continue;
        }
        const TValueSet& set = Before.ValueSets[found->second];
        const TChosen& chosen = BeforeChosens[found->second];
        chosens[j].Rating = chosen.Rating;
        if (chosen.ValueIndex >= 0 &&
            static_cast<std::size_t>(chosen.ValueIndex) < set.Values.size()) {
            chosens[j].ValueIndex = std::max(
                0, IndexOfSameText(After.ValueSets[j].Values, set.Values[chosen.ValueIndex]));
        }
    }
    return chosens;
}

TValueAssigns ChosenAssigns(const TValueCollection& Collection, const TChosens& Chosens) {
    TValueAssigns assigns;
    assigns.reserve(Chosens.size());
    for (std::size_t k = 0; k < Chosens.size(); ++k) {
        TValueAssign assign;
        // A choice without its value set, or out of its set's range, gets an empty text, which
        // no value of a loaded collection is; the selection then reports the failure.
        if (k < Collection.ValueSets.size()) {
            const TValueSet& set = Collection.ValueSets[k];
            assign.Name = set.Name;
            const std::int32_t index = Chosens[k].ValueIndex;
            if (index >= 0 && static_cast<std::size_t>(index) < set.Values.size()) {
                assign.Value = set.Values[static_cast<std::size_t>(index)];
            }
        }
        assigns.push_back(std::move(assign));
    }
    return assigns;
}

} // namespace BayesU
