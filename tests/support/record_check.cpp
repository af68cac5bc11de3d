#include "record_pipeline.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Records {

using namespace BayesU;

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

// The counts of results, value sets and cases, and each value set's name and values.
bool CheckDefinitions(const TValueCollection& Collection, TProblem* Problem) {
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
    return true;
}

// Checks case after case against the declared results and values.
class CaseCheck {
  public:
    explicit CaseCheck(const TValueCollection& collection)
        : sets_(collection.ValueSets), nameIdentities_(sets_.size()), values_(sets_.size()),
          firstOfName_(sets_.size()), assignOf_(sets_.size()) {
        for (std::size_t i = 0; i < collection.Results.size(); ++i) {
            results_.add(collection.Results[i], i);
        }
        // Two value sets of the same name look at the same assignment: the first of that name.
        for (std::size_t k = 0; k < sets_.size(); ++k) {
            names_.add(sets_[k].Name, k);
            nameIdentities_[k] = sets_[k].Name.loweredIdentity();
            for (std::size_t v = 0; v < sets_[k].Values.size(); ++v) {
                values_[k].add(sets_[k].Values[v], v);
            }
        }
        for (std::size_t k = 0; k < sets_.size(); ++k) {
            firstOfName_[k] = names_.find(sets_[k].Name);
            namesDiffer_ = namesDiffer_ && firstOfName_[k] == k;
        }
    }

    bool Check(std::size_t c, const TValueList& valueList, TProblem* Problem) {
        if (!results_.contains(valueList.Result)) {
            return refuse(Problem,
                          caseLabel(c) + " has the undeclared result " + quoted(valueList.Result));
        }
        // Usually a case names the value sets in order first: then every value set looks at
        // its own place, and no later assignment, being a repeat, can change that.
        const TCaseAssigns& assigns = valueList.Assigns;
        bool inOrder = namesDiffer_ && assigns.size() >= sets_.size();
        for (std::size_t k = 0; inOrder && k < sets_.size(); ++k) {
            inOrder = nameIdentities_[k] == assigns[k].Name.loweredIdentity();
        }
        if (inOrder) {
            for (std::size_t k = 0; k < sets_.size(); ++k) {
                if (!values_[k].contains(assigns[k].Value)) {
                    return undeclaredValue(c, k, assigns[k], Problem);
                }
            }
            return true;
        }
        return checkAnyOrder(c, assigns, Problem);
    }

  private:
    bool checkAnyOrder(std::size_t c, const TCaseAssigns& assigns, TProblem* Problem) {
        std::fill(assignOf_.begin(), assignOf_.end(), nullptr);
        for (std::size_t i = 0; i < assigns.size(); ++i) {
            const TValueAssign& assign = assigns[i];
            // Cases usually list their values in the order of the value sets.
            const std::size_t k =
                i < sets_.size() && nameIdentities_[i] == assign.Name.loweredIdentity()
                    ? firstOfName_[i]
                    : names_.find(assign.Name);
            if (k != TextIndex::kNone && assignOf_[k] == nullptr) {
                assignOf_[k] = &assign;
            }
        }
        for (std::size_t k = 0; k < sets_.size(); ++k) {
            const TValueAssign* assign = assignOf_[firstOfName_[k]];
            if (assign == nullptr) {
                return refuse(Problem, caseLabel(c) + " has no value for " + quoted(sets_[k].Name));
            }
            if (!values_[k].contains(assign->Value)) {
                return undeclaredValue(c, k, *assign, Problem);
            }
        }
        return true;
    }

    bool undeclaredValue(std::size_t c, std::size_t k, const TValueAssign& assign,
                         TProblem* Problem) const {
        return refuse(Problem, caseLabel(c) + " gives " + quoted(sets_[k].Name) +
                                   " the undeclared value " + quoted(assign.Value));
    }

    const TValueSets& sets_;
    TextIndex results_;
    TextIndex names_;
    std::vector<const void*> nameIdentities_;
    std::vector<TextIndex> values_;
    std::vector<std::size_t> firstOfName_;
    bool namesDiffer_ = true;
    std::vector<const TValueAssign*> assignOf_;
};

} // namespace

bool CheckCollection(const TValueCollection& Collection, TProblem* Problem) {
    if (Problem != nullptr) {
        *Problem = {};
    }
    if (!CheckDefinitions(Collection, Problem)) {
        return false;
    }
    CaseCheck check(Collection);
    for (std::size_t c = 0; c < Collection.ValueLists.size(); ++c) {
        if (!check.Check(c, Collection.ValueLists[c], Problem)) {
            return false;
        }
    }
    return true;
}

} // namespace Records
