#include "knowledge_base.h"

#include "flat_map.h"
#include "lowered_key.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace BayesU {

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

} // namespace

void BuildKnowledgeBase(const TValueCollection& Collection, TKnowledgeBase& KnowledgeBase) {
    const TStringArray& results = Collection.Results;
    const TValueSets& sets = Collection.ValueSets;
    DeclaredTexts texts;

    // Results that are the same text form one group and share one count.
    std::vector<std::uint32_t> resultText(results.size());
    for (std::size_t k = 0; k < results.size(); ++k) {
        resultText[k] = texts.add(results[k]);
    }
    // Value sets of the same name are chained, as are values of one set that are the same
    // text, so that every one of them is counted as the exhaustive scan would count it.
    std::vector<std::uint32_t> nameText(sets.size());
    std::vector<std::uint32_t> nextEntrySameName(sets.size(), kNone);
    std::vector<std::size_t> firstValue(sets.size() + 1, 0);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        nameText[i] = texts.add(sets[i].Name);
        firstValue[i + 1] = firstValue[i] + sets[i].Values.size();
    }
    const std::size_t valueCount = firstValue[sets.size()];
    std::vector<std::uint32_t> nextValueSameText(valueCount, kNone);
    FlatMap<std::uint32_t> firstValueOf; // (entry, value text) -> first flat value index
    std::vector<std::uint32_t> lastValueOf(valueCount, kNone);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (std::size_t j = 0; j < sets[i].Values.size(); ++j) {
            const auto flat = static_cast<std::uint32_t>(firstValue[i] + j);
            const std::uint64_t key =
                entryValueKey(static_cast<std::uint32_t>(i), texts.add(sets[i].Values[j]));
            std::uint32_t& first = firstValueOf.insert(key, flat);
            if (first != flat) {
                nextValueSameText[lastValueOf[first]] = flat;
            }
            lastValueOf[first] = flat;
        }
    }
    lastValueOf = {};

    std::vector<std::uint32_t> groupOfText(texts.size(), kNone);
    std::vector<std::uint32_t> groupOfResult(results.size());
    std::uint32_t groupCount = 0;
    for (std::size_t k = 0; k < results.size(); ++k) {
        std::uint32_t& group = groupOfText[resultText[k]];
        if (group == kNone) {
            group = groupCount++;
        }
        groupOfResult[k] = group;
    }
    std::vector<std::uint32_t> firstEntryOfText(texts.size(), kNone);
    for (std::size_t i = sets.size(); i-- > 0;) {
        nextEntrySameName[i] = firstEntryOfText[nameText[i]];
        firstEntryOfText[nameText[i]] = static_cast<std::uint32_t>(i);
    }

    // Counts wrap around like the unsigned 32-bit counters they stand for.
    std::vector<std::uint32_t> groupCounts(groupCount, 0);
    std::vector<std::uint32_t> valueCounts(valueCount * groupCount, 0);
    // A case adds at most 1 to a value, however many of its assignments name it.
    std::vector<std::size_t> countedInCase(valueCount, 0);
    std::size_t caseStamp = 0;
    std::uint32_t group = kNone;
    auto count = [&](std::uint32_t flat) {
        if (countedInCase[flat] != caseStamp) {
            countedInCase[flat] = caseStamp;
            ++valueCounts[std::size_t{flat} * groupCount + group];
        }
    };
    // The value slots an assignment counts: every value of every value set of its name that
    // is the same text as its value.
    auto countAll = [&](const TValueAssign& assign) {
        const std::uint32_t name = texts.find(assign.Name);
        if (name == kNone || firstEntryOfText[name] == kNone) {
            return;
        }
        const std::uint32_t value = texts.find(assign.Value);
        if (value == kNone) {
            return;
        }
        for (std::uint32_t entry = firstEntryOfText[name]; entry != kNone;
             entry = nextEntrySameName[entry]) {
            const std::uint32_t* first = firstValueOf.find(entryValueKey(entry, value));
            for (std::uint32_t flat = first ? *first : kNone; flat != kNone;
                 flat = nextValueSameText[flat]) {
                count(flat);
            }
        }
    };
    // The one slot an assignment counts, kNone for none, or kMany.
    auto slotOf = [&](const TValueAssign& assign) {
        const std::uint32_t name = texts.find(assign.Name);
        if (name == kNone || firstEntryOfText[name] == kNone) {
            return kNone;
        }
        const std::uint32_t entry = firstEntryOfText[name];
        if (nextEntrySameName[entry] != kNone) {
            return kMany;
        }
        const std::uint32_t value = texts.find(assign.Value);
        if (value == kNone) {
            return kNone;
        }
        const std::uint32_t* first = firstValueOf.find(entryValueKey(entry, value));
        if (first == nullptr) {
            return kNone;
        }
        return nextValueSameText[*first] == kNone ? *first : kMany;
    };

    constexpr std::size_t kPlaces = 64;
    std::vector<Place> places(std::min(kPlaces, sets.size() + 1));
    IdentityMemo<8> groupOfIdentity;
    for (const TValueList& valueList : Collection.ValueLists) {
        ++caseStamp;
        const void* resultIdentity = valueList.Result.loweredIdentity();
        if (!groupOfIdentity.find(resultIdentity, group)) {
            const std::uint32_t result = texts.find(valueList.Result);
            group = result == kNone ? kNone : groupOfText[result];
            groupOfIdentity.add(resultIdentity, group);
        }
        if (group == kNone) {
            continue;
        }
        ++groupCounts[group];
        const TValueAssigns& assigns = valueList.Assigns;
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

    TKnowledgeBase built;
    built.Results.resize(results.size());
    for (std::size_t k = 0; k < results.size(); ++k) {
        built.Results[k] = TResult{groupCounts[groupOfResult[k]], results[k]};
    }
    built.Entries.resize(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        TEntry& entry = built.Entries[i];
        entry.Name = sets[i].Name;
        entry.Values.resize(sets[i].Values.size());
        for (std::size_t j = 0; j < sets[i].Values.size(); ++j) {
            TValue& value = entry.Values[j];
            value.Name = sets[i].Values[j];
            value.Results.resize(results.size());
            const std::size_t flat = firstValue[i] + j;
            for (std::size_t k = 0; k < results.size(); ++k) {
                value.Results[k] =
                    TResult{valueCounts[flat * groupCount + groupOfResult[k]], results[k]};
            }
        }
    }
    KnowledgeBase = std::move(built);
}

} // namespace BayesU
