#include "record_pipeline.h"

#include "flat_map.h"
#include "lowered_key.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Records {

using namespace BayesU;

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Numbers the distinct lower-cased texts of the declared results, names and values. A lookup
// goes by the String's lowered identity first, and by lower-cased content only the first time
// an identity is seen, because texts from another pool, or made by hand, share no identity
// with the declared ones.
class DeclaredTexts {
  public:
    std::uint32_t add(const String& text) {
        const auto [at, added] =
            byContent_.emplace(LoweredKey(text), static_cast<std::uint32_t>(byContent_.size()));
        byIdentity_.insert(identityKey(text), at->second);
        return at->second;
    }

    // The number of a declared text that is the same text, or kNone.
    std::uint32_t find(const String& text) {
        const std::uint64_t key = identityKey(text);
        if (const std::uint32_t* known = byIdentity_.find(key)) {
            return *known;
        }
        const auto at = byContent_.find(LoweredKey(text));
        return byIdentity_.insert(key, at == byContent_.end() ? kNone : at->second);
    }

    std::size_t size() const noexcept { return byContent_.size(); }

  private:
    static std::uint64_t identityKey(const String& text) noexcept {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text.loweredIdentity()));
    }

    std::unordered_map<LoweredKey, std::uint32_t, LoweredKeyHash> byContent_;
    FlatMap<std::uint32_t> byIdentity_;
};

std::uint64_t entryValueKey(std::uint32_t entry, std::uint32_t text) noexcept {
    return (static_cast<std::uint64_t>(entry) << 32) | text;
}

// What a few lowered identities last stood for. An identity is the address of a text alive
// for the whole count, so what it stands for never changes.
template <std::size_t Size> class IdentityMemo {
  public:
    bool find(const void* identity, std::uint32_t& found) const noexcept {
        for (std::size_t i = 0; i < count_; ++i) {
            if (identities_[i] == identity) {
                found = numbers_[i];
                return true;
            }
        }
        return false;
    }

    void add(const void* identity, std::uint32_t number) noexcept {
        const std::size_t at = count_ < Size ? count_++ : next_++ % Size;
        identities_[at] = identity;
        numbers_[at] = number;
    }

    void clear() noexcept { count_ = 0; }

  private:
    const void* identities_[Size] = {};
    std::uint32_t numbers_[Size] = {};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

// An assignment at one place of a case: cases mostly name the same value set there, with one
// of its few values, so the value slot it counts is remembered by the name's and the value's
// identities.
struct Place {
    bool named = false;
    const void* name = nullptr;
    IdentityMemo<8> slots; // value identity -> the one slot to count, kNone or kMany
};

constexpr std::uint32_t kMany = kNone - 1; // more than one slot: counted the long way

// The counting in its steps: the declared texts numbered and chained, case after case
// counted, and the knowledge base made from the counts.
class Counter {
  public:
    explicit Counter(const TValueCollection& collection)
        : results_(collection.Results), sets_(collection.ValueSets) {
        numberTexts();
        groupResults();
    }

    void CountCases(const TValueLists& valueLists) {
        groupCounts_.assign(groupCount_, 0);
        valueCounts_.assign(valueCount_ * groupCount_, 0);
        countedInCase_.assign(valueCount_, 0);
        constexpr std::size_t kPlaces = 64;
        std::vector<Place> places(std::min(kPlaces, sets_.size() + 1));
        IdentityMemo<8> groupOfIdentity;
        for (const TValueList& valueList : valueLists) {
            countCase(valueList, places, groupOfIdentity);
        }
    }

    TKnowledgeBase Built() const {
        TKnowledgeBase built;
        built.Results.resize(results_.size());
        for (std::size_t k = 0; k < results_.size(); ++k) {
            built.Results[k] = TResult{groupCounts_[groupOfResult_[k]], results_[k]};
        }
        built.Entries.resize(sets_.size());
        for (std::size_t i = 0; i < sets_.size(); ++i) {
            TEntry& entry = built.Entries[i];
            entry.Name = sets_[i].Name;
            entry.Values.resize(sets_[i].Values.size());
            for (std::size_t j = 0; j < sets_[i].Values.size(); ++j) {
                TValue& value = entry.Values[j];
                value.Name = sets_[i].Values[j];
                value.Results.resize(results_.size());
                const std::size_t flat = firstValue_[i] + j;
                for (std::size_t k = 0; k < results_.size(); ++k) {
                    value.Results[k].Count = valueCounts_[flat * groupCount_ + groupOfResult_[k]];
                }
            }
        }
        return built;
    }

  private:
    // Value sets of the same name are chained, as are values of one set that are the same
    // text, so that every one of them is counted as the exhaustive scan would count it.
    void numberTexts() {
        resultText_.resize(results_.size());
        for (std::size_t k = 0; k < results_.size(); ++k) {
            resultText_[k] = texts_.add(results_[k]);
        }
        nameText_.resize(sets_.size());
        firstValue_.assign(sets_.size() + 1, 0);
        for (std::size_t i = 0; i < sets_.size(); ++i) {
            nameText_[i] = texts_.add(sets_[i].Name);
            firstValue_[i + 1] = firstValue_[i] + sets_[i].Values.size();
        }
        valueCount_ = firstValue_[sets_.size()];
        nextValueSameText_.assign(valueCount_, kNone);
        std::vector<std::uint32_t> lastValueOf(valueCount_, kNone);
        for (std::size_t i = 0; i < sets_.size(); ++i) {
            for (std::size_t j = 0; j < sets_[i].Values.size(); ++j) {
                const auto flat = static_cast<std::uint32_t>(firstValue_[i] + j);
                const std::uint64_t key =
                    entryValueKey(static_cast<std::uint32_t>(i), texts_.add(sets_[i].Values[j]));
                std::uint32_t& first = firstValueOf_.insert(key, flat);
                if (first != flat) {
                    nextValueSameText_[lastValueOf[first]] = flat;
                }
                lastValueOf[first] = flat;
            }
        }
        firstEntryOfText_.assign(texts_.size(), kNone);
        nextEntrySameName_.assign(sets_.size(), kNone);
        for (std::size_t i = sets_.size(); i-- > 0;) {
            nextEntrySameName_[i] = firstEntryOfText_[nameText_[i]];
            firstEntryOfText_[nameText_[i]] = static_cast<std::uint32_t>(i);
        }
    }

    // Results that are the same text form one group and share one count.
    void groupResults() {
        groupOfText_.assign(texts_.size(), kNone);
        groupOfResult_.resize(results_.size());
        for (std::size_t k = 0; k < results_.size(); ++k) {
            std::uint32_t& group = groupOfText_[resultText_[k]];
            if (group == kNone) {
                group = groupCount_++;
            }
            groupOfResult_[k] = group;
        }
    }

    void countCase(const TValueList& valueList, std::vector<Place>& places,
                   IdentityMemo<8>& groupOfIdentity) {
        ++caseStamp_;
        const void* resultIdentity = valueList.Result.loweredIdentity();
        if (!groupOfIdentity.find(resultIdentity, group_)) {
            const std::uint32_t result = texts_.find(valueList.Result);
            group_ = result == kNone ? kNone : groupOfText_[result];
            groupOfIdentity.add(resultIdentity, group_);
        }
        if (group_ == kNone) {
            return;
        }
        ++groupCounts_[group_];
        const TCaseAssigns& assigns = valueList.Assigns;
        for (std::size_t a = 0; a < assigns.size(); ++a) {
            const TValueAssign& assign = assigns[a];
            if (a >= places.size()) {
                countAll(assign);
                continue;
            }
            Place& place = places[a];
            const void* name = assign.Name.loweredIdentity();
            if (!place.named || place.name != name) {
                place.named = true;
                place.name = name;
                place.slots.clear();
            }
            const void* value = assign.Value.loweredIdentity();
            std::uint32_t slot = kNone;
            if (!place.slots.find(value, slot)) {
                slot = slotOf(assign);
                place.slots.add(value, slot);
            }
            if (slot == kMany) {
                countAll(assign);
            } else if (slot != kNone) {
                count(slot);
            }
        }
    }

    // Counts wrap around like the unsigned 32-bit counters they stand for. A case adds at
    // most 1 to a value, however many of its assignments name it.
    void count(std::uint32_t flat) {
        if (countedInCase_[flat] != caseStamp_) {
            countedInCase_[flat] = caseStamp_;
            ++valueCounts_[std::size_t{flat} * groupCount_ + group_];
        }
    }

    // The value slots an assignment counts: every value of every value set of its name that
    // is the same text as its value.
    void countAll(const TValueAssign& assign) {
        const std::uint32_t name = texts_.find(assign.Name);
        if (name == kNone || firstEntryOfText_[name] == kNone) {
            return;
        }
        const std::uint32_t value = texts_.find(assign.Value);
        if (value == kNone) {
            return;
        }
        for (std::uint32_t entry = firstEntryOfText_[name]; entry != kNone;
             entry = nextEntrySameName_[entry]) {
            const std::uint32_t* first = firstValueOf_.find(entryValueKey(entry, value));
            for (std::uint32_t flat = first ? *first : kNone; flat != kNone;
                 flat = nextValueSameText_[flat]) {
                count(flat);
            }
        }
    }

    // The one slot an assignment counts, kNone for none, or kMany.
    std::uint32_t slotOf(const TValueAssign& assign) {
        const std::uint32_t name = texts_.find(assign.Name);
        if (name == kNone || firstEntryOfText_[name] == kNone) {
            return kNone;
        }
        const std::uint32_t entry = firstEntryOfText_[name];
        if (nextEntrySameName_[entry] != kNone) {
            return kMany;
        }
        const std::uint32_t value = texts_.find(assign.Value);
        if (value == kNone) {
            return kNone;
        }
        const std::uint32_t* first = firstValueOf_.find(entryValueKey(entry, value));
        if (first == nullptr) {
            return kNone;
        }
        return nextValueSameText_[*first] == kNone ? *first : kMany;
    }

    const TStringArray& results_;
    const TValueSets& sets_;
    DeclaredTexts texts_;
    std::vector<std::uint32_t> resultText_;
    std::vector<std::uint32_t> nameText_;
    std::vector<std::size_t> firstValue_;
    std::size_t valueCount_ = 0;
    std::vector<std::uint32_t> nextValueSameText_;
    FlatMap<std::uint32_t> firstValueOf_; // (entry, value text) -> first flat value index
    std::vector<std::uint32_t> firstEntryOfText_;
    std::vector<std::uint32_t> nextEntrySameName_;
    std::vector<std::uint32_t> groupOfText_;
    std::vector<std::uint32_t> groupOfResult_;
    std::uint32_t groupCount_ = 0;
    std::vector<std::uint32_t> groupCounts_;
    std::vector<std::uint32_t> valueCounts_;
    std::vector<std::size_t> countedInCase_;
    std::size_t caseStamp_ = 0;
    std::uint32_t group_ = kNone;
};

using TextNumbers = std::unordered_map<LoweredKey, std::uint32_t, LoweredKeyHash>;

// The first of several same texts keeps its number, as IsInStringArray finds the first.
TextNumbers NumberTexts(const TStringArray& texts) {
    TextNumbers numbers;
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
        numbers.emplace(LoweredKey(texts[i]), i);
    }
    return numbers;
}

std::uint32_t Find(const TextNumbers& numbers, const String& text) {
    const auto at = numbers.find(LoweredKey(text));
    return at == numbers.end() ? TCaseCodes::None : at->second;
}

} // namespace

void BuildKnowledgeBase(const TValueCollection& Collection, TKnowledgeBase& KnowledgeBase) {
    Counter counter(Collection);
    counter.CountCases(Collection.ValueLists);
    KnowledgeBase = counter.Built();
}

TCaseCodes EncodeCases(const TValueCollection& Collection) {
    const std::size_t setCount = Collection.ValueSets.size();
    const TextNumbers results = NumberTexts(Collection.Results);
    std::vector<TextNumbers> values;
    values.reserve(setCount);
    TextNumbers names;
    for (std::uint32_t s = 0; s < setCount; ++s) {
        values.push_back(NumberTexts(Collection.ValueSets[s].Values));
        names.emplace(LoweredKey(Collection.ValueSets[s].Name), s);
    }

    std::vector<std::uint32_t> resultCodes;
    std::vector<std::uint32_t> valueCodes(Collection.ValueLists.size() * setCount,
                                          TCaseCodes::None);
    resultCodes.reserve(Collection.ValueLists.size());
    for (std::size_t c = 0; c < Collection.ValueLists.size(); ++c) {
        const TValueList& valueList = Collection.ValueLists[c];
        resultCodes.push_back(Find(results, valueList.Result));
        // The reader keeps one assignment per name in a case, so no later one can override.
        for (const TValueAssign& assign : valueList.Assigns) {
            const std::uint32_t s = Find(names, assign.Name);
            if (s != TCaseCodes::None) {
                valueCodes[c * setCount + s] = Find(values[s], assign.Value);
            }
        }
    }
    return TCaseCodes(setCount, std::move(resultCodes), std::move(valueCodes));
}

} // namespace Records
