#include "collection_check.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace BayesU {

namespace {

// Finds texts by the same-text rule. The lower-cased identity, exact for texts of one pool, is
// tried first; the lower-cased content second, so that a hand-built collection whose texts
// come from different places still matches. A text maps to the first index added with the
// same text.
class TextIndex {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void add(const String& text, std::size_t index) {
        const auto [byContent, isNew] = byContent_.try_emplace(text.lowered(), index);
        if (byIdentity_.try_emplace(text.loweredIdentity(), byContent->second).second &&
            byIdentity_.size() <= kScanned) {
            scanned_.emplace_back(text.loweredIdentity(), byContent->second);
        }
    }

    std::size_t find(const String& text) const {
        const void* identity = text.loweredIdentity();
        if (byIdentity_.size() <= kScanned) {
            for (const auto& [known, index] : scanned_) {
                if (known == identity) {
                    return index;
                }
            }
        } else if (const auto found = byIdentity_.find(identity); found != byIdentity_.end()) {
            return found->second;
        }
        const auto found = byContent_.find(text.lowered());
        return found == byContent_.end() ? kNone : found->second;
    }

    bool contains(const String& text) const { return find(text) != kNone; }

  private:
    // Most value sets have a few values: a scan of pointers beats hashing them.
    static constexpr std::size_t kScanned = 16;

    std::vector<std::pair<const void*, std::size_t>> scanned_;
    std::unordered_map<const void*, std::size_t> byIdentity_;
    std::unordered_map<std::string_view, std::size_t> byContent_;
};

bool refuse(TProblem* Problem, std::string reason) {
    if (Problem != nullptr) {
        Problem->Reason = std::move(reason);
    }
    return false;
}

std::string quoted(const String& text) {
    return QuotedText(text.view());
}

std::string caseLabel(std::size_t index) {
    return "case " + std::to_string(index + 1);
}

} // namespace

bool CheckCollection(const TValueCollection& Collection) {
    return CheckCollection(Collection, nullptr);
}

bool CheckCollection(const TValueCollection& Collection, TProblem* Problem) {
    if (Problem != nullptr) {
        *Problem = {};
    }
    if (Collection.Results.size() < 2) {
        return refuse(Problem, "fewer than two results");
    }
    if (Collection.ValueSets.empty()) {
        return refuse(Problem, "no value set");
    }
    if (Collection.ValueLists.empty()) {
        return refuse(Problem, "no case");
    }
    const TValueSets& sets = Collection.ValueSets;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        if (sets[k].Name.empty()) {
            return refuse(Problem, "value set " + std::to_string(k + 1) + " has no name");
        }
        if (sets[k].Values.size() < 2) {
            return refuse(Problem,
                          "value set " + quoted(sets[k].Name) + " has fewer than two values");
        }
    }

    TextIndex results;
    for (std::size_t i = 0; i < Collection.Results.size(); ++i) {
        results.add(Collection.Results[i], i);
    }
    // Two value sets of the same name look at the same assignment: the first of that name.
    TextIndex names;
    std::vector<const void*> nameIdentities(sets.size());
    std::vector<TextIndex> values(sets.size());
    for (std::size_t k = 0; k < sets.size(); ++k) {
        names.add(sets[k].Name, k);
        nameIdentities[k] = sets[k].Name.loweredIdentity();
        for (std::size_t v = 0; v < sets[k].Values.size(); ++v) {
            values[k].add(sets[k].Values[v], v);
        }
    }
    std::vector<std::size_t> firstOfName(sets.size());
    for (std::size_t k = 0; k < sets.size(); ++k) {
        firstOfName[k] = names.find(sets[k].Name);
    }

    bool namesDiffer = true;
    for (std::size_t k = 0; k < sets.size(); ++k) {
        namesDiffer = namesDiffer && firstOfName[k] == k;
    }

    std::vector<const TValueAssign*> assignOf(sets.size());
    for (std::size_t c = 0; c < Collection.ValueLists.size(); ++c) {
        const TValueList& valueList = Collection.ValueLists[c];
        if (!results.contains(valueList.Result)) {
            return refuse(Problem,
                          caseLabel(c) + " has the undeclared result " + quoted(valueList.Result));
        }
        // Usually a case names the value sets in order first: then every value set looks at
        // its own place, and no later assignment, being a repeat, can change that.
        const TValueAssigns& assigns = valueList.Assigns;
        bool inOrder = namesDiffer && assigns.size() >= sets.size();
        for (std::size_t k = 0; inOrder && k < sets.size(); ++k) {
            inOrder = nameIdentities[k] == assigns[k].Name.loweredIdentity();
        }
        if (inOrder) {
            for (std::size_t k = 0; k < sets.size(); ++k) {
                if (!values[k].contains(assigns[k].Value)) {
                    return refuse(Problem, caseLabel(c) + " gives " + quoted(sets[k].Name) +
                                               " the undeclared value " + quoted(assigns[k].Value));
                }
            }
            continue;
        }
        std::fill(assignOf.begin(), assignOf.end(), nullptr);
        for (std::size_t i = 0; i < valueList.Assigns.size(); ++i) {
            const TValueAssign& assign = valueList.Assigns[i];
            // Cases usually list their values in the order of the value sets.
            const std::size_t k =
                i < sets.size() && nameIdentities[i] == assign.Name.loweredIdentity()
                    ? firstOfName[i]
                    : names.find(assign.Name);
            if (k != TextIndex::kNone && assignOf[k] == nullptr) {
                assignOf[k] = &assign;
            }
        }
        for (std::size_t k = 0; k < sets.size(); ++k) {
            const TValueAssign* assign = assignOf[firstOfName[k]];
            if (assign == nullptr) {
                return refuse(Problem, caseLabel(c) + " has no value for " + quoted(sets[k].Name));
            }
            if (!values[k].contains(assign->Value)) {
                return refuse(Problem, caseLabel(c) + " gives " + quoted(sets[k].Name) +
                                           " the undeclared value " + quoted(assign->Value));
            }
        }
    }
    return true;
}

} // namespace BayesU
