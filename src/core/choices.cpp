#include "choices.h"

namespace BayesU {

TChosens DefaultChosens(const TKnowledgeBase& knowledgeBase) {
    return TChosens(knowledgeBase.Entries.size(), TChosen{0, 1});
}

TValueAssigns ChosenAssigns(const TValueCollection& collection, const TChosens& chosens) {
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
